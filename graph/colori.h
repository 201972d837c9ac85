// The sixteen colour indices of the standard palette, by the names the
// program's drawing uses.
#pragma once

enum Colore : int {
  kBlack = 0,
  kDarkGrey = 1,
  kGrey = 2,
  kLightGrey = 3,
  kWhite = 4,
  kDarkRed = 5,
  kRed = 6,
  kDarkGreen = 7,
  kGreen = 8,
  kDarkBlue = 9,
  kBlue = 10,
  kOlive = 11,
  kYellow = 12,
  kPurple = 13,
  kMagenta = 14,
  kSilver = 15,
};
