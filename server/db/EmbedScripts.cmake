# Writes a C++ source holding every upgrade script file of scripts/<version>/
# as a raw string, in version then file order. Run at build time:
#   cmake -DSCRIPTS_DIR=... -DOUTPUT=... -P EmbedScripts.cmake
file(GLOB versions LIST_DIRECTORIES true RELATIVE ${SCRIPTS_DIR} ${SCRIPTS_DIR}/*)
list(SORT versions)
set(body "")
foreach(ver IN LISTS versions)
  if(NOT IS_DIRECTORY ${SCRIPTS_DIR}/${ver})
    continue()
  endif()
  file(GLOB files RELATIVE ${SCRIPTS_DIR}/${ver} ${SCRIPTS_DIR}/${ver}/*.sql)
  list(SORT files)
  foreach(f IN LISTS files)
    file(READ ${SCRIPTS_DIR}/${ver}/${f} text)
    string(FIND "${text}" ")TRANDOR_SQL\"" bad)
    if(NOT bad EQUAL -1)
      message(FATAL_ERROR "${ver}/${f} holds the literal's closing delimiter")
    endif()
    string(APPEND body "    {\"${ver}\", \"${f}\", R\"TRANDOR_SQL(${text})TRANDOR_SQL\"},\n")
  endforeach()
endforeach()
set(content "// Generated from server/db/scripts by EmbedScripts.cmake; do not edit.
#include \"server/db/uScriptsBanco.h\"

namespace trandor::serverdb::detail {

const ArquivoScript kArquivosScript[] = {
${body}    {nullptr, nullptr, nullptr},
};

} // namespace trandor::serverdb::detail
")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
