/*
 * Checks how calls to the host platform are answered, first with no host and then with a link that
 * records them. The current link is process-wide state, which an Install object replaces for as
 * long as it lives. The recording link refuses calls until its activity has been asked for; after
 * that it logs each accepted call with its arguments, and a method marked missing is refused and
 * leaves no trace.
 */
#include <gtest/gtest.h>

#include "engine/platform/HostLink.h"
#include "engine/platform/RecordingHostLink.h"

namespace {

using engine::HostLink;
using engine::RecordingHostLink;
using Method = RecordingHostLink::Method;

// Needs no Install to be alive. The two optional results must be empty, which is different from
// holding an empty string.
TEST(HostLink, WithoutAHostEveryMethodIsMissing) {
    HostLink& link = HostLink::current();
    EXPECT_FALSE(link.getActivityObj());
    EXPECT_FALSE(link.sendMessageToJava(1, ""));
    EXPECT_FALSE(link.onEvent("e", 1));
    EXPECT_FALSE(link.onRecordEvent("e", 1));
    EXPECT_FALSE(link.onGuanKaEvent("a", "b", "c"));
    EXPECT_FALSE(link.getMetaData("ChannelID").has_value());
    EXPECT_FALSE(link.getCNSimServiceType().has_value());
}

// Links are compared by address, since two recorders could otherwise look alike. Ending the inner
// scope must bring back outer, not the link from before both.
TEST(HostLink, InstallLastsForItsScopeAndRestoresThePreviousLink) {
    HostLink* before = &HostLink::current();
    RecordingHostLink outer;
    {
        // Declared after the recorder it installs, so it is destroyed first and the current link
        // never points at a dead object.
        RecordingHostLink::Install installOuter(outer);
        EXPECT_EQ(&HostLink::current(), &outer);
        RecordingHostLink inner;
        {
            RecordingHostLink::Install installInner(inner);
            EXPECT_EQ(&HostLink::current(), &inner);
        }
        EXPECT_EQ(&HostLink::current(), &outer);
    }
    EXPECT_EQ(&HostLink::current(), before);
}

TEST(RecordingHostLink, RecordsEveryCallInOrderOnceTheActivityIsKnown) {
    RecordingHostLink host;
    EXPECT_FALSE(host.sendMessageToJava(13, "early"));  // no activity yet
    EXPECT_FALSE(host.onEvent("early", 1));
    // Asking for the activity is what unlocks the other methods. The two refused calls above are
    // absent from the expected list, which starts with this one.
    ASSERT_TRUE(host.getActivityObj());
    host.setMetaData("ChannelID", "GooglePlay");
    host.setSimServiceType(2);

    EXPECT_TRUE(host.sendMessageToJava(13, "{\"id\":\"click\"}"));
    EXPECT_TRUE(host.onEvent("open", 3));
    EXPECT_TRUE(host.onRecordEvent("rec", 4));
    EXPECT_TRUE(host.onGuanKaEvent("start", "m1", "none"));
    EXPECT_EQ(host.getMetaData("ChannelID"), std::optional<std::string>("GooglePlay"));
    // A key that was never set yields an empty string, while a missing method yields no value at
    // all.
    EXPECT_EQ(host.getMetaData("Other"), std::optional<std::string>(""));
    EXPECT_EQ(host.getCNSimServiceType(), std::optional<int>(2));
    EXPECT_TRUE(host.sendMessageToJava(30, ""));

    // Each entry is the method, its text arguments and its number, which is 0 for methods that
    // take none.
    std::vector<RecordingHostLink::Call> expected = {
        {Method::GetActivityObj, {}, 0},
        {Method::SendMessageToJava, {"{\"id\":\"click\"}"}, 13},
        {Method::OnEvent, {"open"}, 3},
        {Method::OnRecordEvent, {"rec"}, 4},
        {Method::OnGuanKaEvent, {"start", "m1", "none"}, 0},
        {Method::GetMetaData, {"ChannelID"}, 0},
        {Method::GetMetaData, {"Other"}, 0},
        {Method::GetCNSimServiceType, {}, 0},
        {Method::SendMessageToJava, {""}, 30},
    };
    EXPECT_EQ(host.calls(), expected);
    // messages() holds just the sendMessageToJava calls, as number and text.
    std::vector<RecordingHostLink::Message> messages = {{13, "{\"id\":\"click\"}"}, {30, ""}};
    EXPECT_EQ(host.messages(), messages);
    host.clear();
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(host.messages().empty());
}

TEST(RecordingHostLink, AMissingMethodIsRefusedAndNotRecorded) {
    RecordingHostLink host;
    ASSERT_TRUE(host.getActivityObj());
    // Forgets the recorded call but not the activity: the send after setMissing(..., false) below
    // still succeeds.
    host.clear();
    for (Method method : {Method::SendMessageToJava, Method::OnEvent, Method::OnRecordEvent, Method::OnGuanKaEvent,
                          Method::GetMetaData, Method::GetCNSimServiceType}) {
        host.setMissing(method);
    }
    EXPECT_FALSE(host.sendMessageToJava(0, "x"));
    EXPECT_FALSE(host.onEvent("e", 1));
    EXPECT_FALSE(host.onRecordEvent("e", 1));
    EXPECT_FALSE(host.onGuanKaEvent("a", "b", "c"));
    EXPECT_FALSE(host.getMetaData("ChannelID").has_value());
    EXPECT_FALSE(host.getCNSimServiceType().has_value());
    EXPECT_TRUE(host.calls().empty());

    host.setMissing(Method::SendMessageToJava, false);
    EXPECT_TRUE(host.sendMessageToJava(0, "x"));

    RecordingHostLink noActivity;
    // Without this method the activity never becomes known, so sending fails although it is not
    // itself marked missing.
    noActivity.setMissing(Method::GetActivityObj);
    EXPECT_FALSE(noActivity.getActivityObj());
    EXPECT_FALSE(noActivity.hasActivity());
    EXPECT_FALSE(noActivity.sendMessageToJava(0, "x"));
}

}  // namespace
