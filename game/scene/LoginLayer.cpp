#include "game/scene/LoginLayer.h"

#include <array>
#include <iterator>
#include <map>
#include <thread>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/WorkerThreads.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scenefile/Timeline.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/host/HostText.h"
#include "game/ui/SceneBinder.h"

namespace {

constexpr const char* kLoadingFile = "studio/Loading.csb";
constexpr const char* kCheckLoadFinishKey = "CheckLoadFinish";
constexpr const char* kLoadNextEffectKey = "LoadNextEffect";

// The atlases of every language that the loading screen does not draw, loaded in the background
// behind it (the game launches with the loading screen's own): the first before the language's
// atlases, the other after them. Each picture is let go once uploaded, so the small one last
// keeps the most held at once low.
constexpr const char* kFirstBackgroundAtlas = "image/shared.plist";
constexpr const char* kLastBackgroundAtlas = "image/character2.plist";

// The interface atlases of one language, loaded in the background after those above.
struct LanguageFiles {
    const char* logName;
    std::array<const char*, 3> atlases;
};

// Indexed by eLangeage.
constexpr std::array<LanguageFiles, 3> kLanguageFiles = {{
    {"TraditionalChinese", {"image/common_ui.plist", "image/common_ui2.plist", "image/common_ui3.plist"}},
    {"SimplifiedChinese", {"image/common_ui_cn.plist", "image/common_ui2_cn.plist", "image/common_ui3_cn.plist"}},
    {"English", {"image/common_ui_eng.plist", "image/common_ui2_eng.plist", "image/common_ui3_eng.plist"}},
}};

const LanguageFiles& FilesOf(eLangeage langeage) {
    const int index = static_cast<int>(langeage);
    return kLanguageFiles[index >= 0 && index < static_cast<int>(kLanguageFiles.size()) ? index : eLangeage_English];
}

// The host sends "0", "1" or "2"; anything else selects English.
eLangeage LangeageFromHostText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    const std::string trimmed = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (trimmed == "0" || trimmed == "1" || trimmed == "2") return static_cast<eLangeage>(HostTextToInt(trimmed));
    engine::log("LoginLayer: language text \"%s\" is not 0, 1 or 2; using English", text.c_str());
    return eLangeage_English;
}

// The sound preloading worker. It is joined before the managers it reads are destroyed, and at
// the latest when the program ends.
struct EffectWorker {
    std::thread thread;
    ~EffectWorker() { Join(); }
    void Join() {
        if (thread.joinable()) thread.join();
    }
};
EffectWorker& effectWorker() {
    static EffectWorker worker;
    return worker;
}

}  // namespace

LoginLayer* LoginLayer::Create() { return engine::create<LoginLayer>(); }

bool LoginLayer::init() {
    m_TotalFileSize = static_cast<int>(PersonalAudioEngine::GetInstance()->GetSoundMap().size() + 2 +
                                       kLanguageFiles[0].atlases.size());
    engine::logInfo("m_TotalFileSize = %d", m_TotalFileSize);
    m_LoadedFileSize->store(0);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    SceneBinder file(kLoadingFile);
    m_LoadingRoot = file.addTo(this);
    m_LoadingTimeline = file.getTimeline();
    file.runTimeline();
    m_LoadingTimeline->gotoFrameAndPlay(0, true);

    const eLangeage langeage = LangeageFromHostText(AndroidEventMgr::GetInstance()->getLanguage());
    DataDefine::GetInstance()->setLangeage(langeage);
    const LanguageFiles& files = FilesOf(langeage);
    if (langeage != eLangeage_TraditionalChinese) engine::logInfo("%s", files.logName);
    // Their frames are added as each texture comes in, in this order (a frame name already taken
    // keeps its first atlas).
    std::vector<const char*> atlases{kFirstBackgroundAtlas};
    atlases.insert(atlases.end(), files.atlases.begin(), files.atlases.end());
    atlases.push_back(kLastBackgroundAtlas);
    for (const char* atlas : atlases)
        engine::SpriteFrameCache::getInstance().addSpriteFramesWithFileAsync(
            atlas, [counter = m_LoadedFileSize](bool) { TextureLoadCallback(nullptr, *counter); });

    effectWorker().Join();
    if (engine::WorkerThreads::isEnabled()) {
        effectWorker().thread = std::thread(LoadEffect, PersonalAudioEngine::GetInstance(), m_LoadedFileSize);
    } else {
        schedule([this](float) { LoadNextEffect(); }, 0.0f, kLoadNextEffectKey);
    }

    schedule([this](float dt) { CheckLoadFinish(dt); }, 0.0f, kCheckLoadFinishKey);
    return true;
}

void LoginLayer::LoadEffect(PersonalAudioEngine* audio, std::shared_ptr<std::atomic<int>> loadedFileSize) {
    for (const auto& [id, path] : audio->GetSoundMap())
        audio->preloadEffect(
            path, [&loadedFileSize](const std::string& loaded) { EffectLoadCallback(loaded, *loadedFileSize); });
}

void LoginLayer::LoadNextEffect() {
    PersonalAudioEngine* audio = PersonalAudioEngine::GetInstance();
    const std::map<int, std::string>& sounds = audio->GetSoundMap();
    if (m_NextEffect >= sounds.size()) {
        unschedule(kLoadNextEffectKey);
        return;
    }
    auto sound = std::next(sounds.begin(), static_cast<std::ptrdiff_t>(m_NextEffect++));
    audio->preloadEffect(sound->second, [counter = m_LoadedFileSize](const std::string& loaded) {
        EffectLoadCallback(loaded, *counter);
    });
}

void LoginLayer::TextureLoadCallback(engine::Texture2D*, std::atomic<int>& loadedFileSize) {
    loadedFileSize.fetch_add(1);
}

void LoginLayer::WaitForLoadEffect() { effectWorker().Join(); }

void LoginLayer::EffectLoadCallback(const std::string&, std::atomic<int>& loadedFileSize) {
    loadedFileSize.fetch_add(1);
}

void LoginLayer::CheckLoadFinish(float) {
    if (m_LoadedFileSize->load() < m_TotalFileSize) return;

    engine::logInfo("%s", FilesOf(DataDefine::GetInstance()->getLangeage()).logName);
    unschedule(kCheckLoadFinishKey);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::PreLoadFinish);
}
