# Lays out the page around the freshly linked game (run after each link, in script mode):
# index.html, the manifest, the icons drawn from the baked content, and the service worker,
# whose cache is named after a digest of the game's files so that every build replaces the
# cache of the one before.
# Variables: SOURCE (web/), SITE (output directory), ASSETS (baked content), PYTHON.
configure_file(${SOURCE}/shell.html ${SITE}/index.html COPYONLY)
configure_file(${SOURCE}/manifest.webmanifest ${SITE}/manifest.webmanifest COPYONLY)
execute_process(COMMAND ${PYTHON} ${SOURCE}/make-icons.py ${ASSETS} ${SITE} COMMAND_ERROR_IS_FATAL ANY)
set(digests "")
foreach(file index.html orbling.js orbling.wasm orbling.data manifest.webmanifest)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 ORBLING_WEB_VERSION "${digests}")
string(SUBSTRING ${ORBLING_WEB_VERSION} 0 16 ORBLING_WEB_VERSION)
configure_file(${SOURCE}/service-worker.js.in ${SITE}/service-worker.js @ONLY)
