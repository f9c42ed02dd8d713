// JniString: text between the library (UTF-8) and Java (UTF-16). The JNI "UTF" functions use
// Java's modified UTF-8, which differs for NUL and for characters beyond the 16-bit range and
// rejects malformed input, so the conversion is done here: malformed UTF-8 and unpaired
// surrogates become U+FFFD, and a null Java string reads as "".
#pragma once

#include <jni.h>

#include <string>

std::string JniStringToUtf8(JNIEnv* env, jstring text);
// A new local reference; the caller deletes it. Null when the JVM is out of memory.
jstring JniNewString(JNIEnv* env, const std::string& utf8);
