# Writes OUTPUT, a C++ source holding each lesson script of LESSONS (a list of
# files joined by |) as text, named by its file name without .script and by the
# name of its "# Italian name: NAME" line, titled by its "# lesson N: TITLE"
# line, in the order of the N. Run with cmake -P.
string(REPLACE "|" ";" LESSONS "${LESSONS}")
set(keyed "")
foreach(file IN LISTS LESSONS)
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} text)
  if(NOT text MATCHES "(^|\n)# lesson ([0-9]+): ([^\n]+)")
    message(FATAL_ERROR "${file}: no \"# lesson N: TITLE\" line gives its place and title")
  endif()
  set(number ${CMAKE_MATCH_2})
  string(STRIP "${CMAKE_MATCH_3}" title)
  if(NOT text MATCHES "(^|\n)# Italian name: ([a-z0-9_]+)[ \t]*\n")
    message(FATAL_ERROR "${file}: no \"# Italian name: NAME\" line (lower case, digits, _)")
  endif()
  set(italian ${CMAKE_MATCH_2})
  string(REPLACE "\\" "\\\\" title "${title}")
  string(REPLACE "\"" "\\\"" title "${title}")
  string(LENGTH "${number}" digits)
  if(digits GREATER 6)
    message(FATAL_ERROR "${file}: lesson number ${number} is too long")
  endif()
  # Zero-padded, so that the list sorts by number.
  math(EXPR padding "6 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  set(entry "    {\"${name}\", \"${italian}\", \"${title}\", R\"lesson(${text})lesson\"},\n")
  set(entry_${number}_${name} "${entry}")
  list(APPEND keyed "${zeros}${number}|${number}_${name}")
endforeach()
list(SORT keyed)
set(entries "")
foreach(key IN LISTS keyed)
  string(REGEX REPLACE "^[0-9]+\\|" "" key "${key}")
  string(APPEND entries "${entry_${key}}")
endforeach()
file(WRITE ${OUTPUT}.new
  "// Generated from docs/lessons/*.script by cmake/embed_lessons.cmake.\n"
  "#include \"platform/machine/scripts/lesson_texts.h\"\n\n"
  "namespace platform {\n\n"
  "const std::vector<LessonText>& lesson_texts() {\n"
  "  static const std::vector<LessonText> texts{\n${entries}  };\n"
  "  return texts;\n}\n\n}  // namespace platform\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
