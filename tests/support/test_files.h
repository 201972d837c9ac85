// Files for tests that run the program: a fresh folder per test, whole files
// read and written as bytes.
#pragma once

#include <string>

// An empty folder under the test temporary directory, named after the running
// test and the given prefix.
std::string fresh_folder(const std::string& prefix);

std::string read_bytes(const std::string& path);
void write_text(const std::string& path, const std::string& text);
