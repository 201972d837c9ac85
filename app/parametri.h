// Entry and display of the four parameters of the simulation.
#pragma once

#include <cstdint>

// One parameter: where it lives, its upper limit, the prompt that asks for it
// and its label in the summary, which shows it on the given console row.
struct parametro {
  float* valore;
  float limite;
  const char* domanda;
  const char* etichetta;
  int16_t riga;
};

// In the order in which both entries ask for them.
constexpr int numero_parametri = 4;
extern const parametro parametri[numero_parametri];

// Asks for all four values, shows the summary and enables "DISEGNA ONDA" and
// "CAMBIA VALORI".
void nuova_onda();
// Offers the four values one by one in the counter panel, each after its present
// value; Enter alone keeps a value.
void cambia_onda();
// The summary of the four values in its panel; the caller hides the pointer.
void scrivi_onda();
