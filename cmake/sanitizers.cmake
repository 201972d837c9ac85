# The sanitizer build: address and undefined behaviour, float-to-int overflow included,
# halting on the first report.
if(SORGENTI_SANITIZE)
  set(sorgenti_sanitize_flags
      -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${sorgenti_sanitize_flags})
  add_link_options(${sorgenti_sanitize_flags})
endif()
