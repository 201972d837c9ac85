# Writes OUTPUT, a C++ source holding each lesson script of LESSONS (a list of
# files joined by |) as text, named by its file name without .script. Run with cmake -P.
string(REPLACE "|" ";" LESSONS "${LESSONS}")
set(entries "")
foreach(file IN LISTS LESSONS)
  get_filename_component(name ${file} NAME_WE)
  file(READ ${file} text)
  string(APPEND entries "    {\"${name}\", R\"lesson(${text})lesson\"},\n")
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
