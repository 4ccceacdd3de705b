# Writes sw.js for the files of this build: its version is their hash, so any change to
# any of them makes the browser take the new build.
set(hashes "")
set(list "")
foreach(f IN LISTS FILES)
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${f} ${h}\n")
  string(APPEND list "'${f}', ")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 SEAWARD_WEB_VERSION)
string(REGEX REPLACE ", $" "" SEAWARD_WEB_FILE_LIST "'./', ${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
