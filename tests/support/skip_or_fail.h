// A test that cannot run on this machine skips and says why. On CI (CI=true) the
// set-up has installed everything such a test needs, so the same reason fails it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

inline bool on_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

#define SKIP_OR_FAIL_ON_CI(reason)                                 \
  do {                                                             \
    if (on_ci()) {                                                 \
      FAIL() << (reason) << " (a skip is a failure with CI=true)"; \
    } else {                                                       \
      GTEST_SKIP() << (reason);                                    \
    }                                                              \
  } while (0)
