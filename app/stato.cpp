#include "app/stato.h"

float velox_s = 0;
float accel_s = 0;
float tempo = 0;
float velox_o = 0;

int16_t sx = 0;
int16_t no = 0;

onda o[limite_onde + 1] = {};
