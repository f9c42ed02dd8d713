/*
 * Passes the shared file's path to the page's script and the chosen language to LanguageMemory.
 */
#include "web/WebHost.h"

#include <emscripten.h>

#include "desktop/LanguageMemory.h"

void WebHost::openFile(const std::string& path) {
    EM_ASM({ Module.orblingShareFile(UTF8ToString($0)); }, path.c_str());
}

void WebHost::rememberLanguage(const std::string& text) { LanguageMemory::remember(text); }
