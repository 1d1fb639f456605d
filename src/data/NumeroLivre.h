#pragma once

#include <QString>
#include <functional>

// Stores a row under the next free number of a sequence (projects of a year
// and kind, audit rows of a year). proximo(acimaDe) gives the number to try:
// the highest stored so far plus one, and above acimaDe, the number found
// taken already (a number another station holds but has not committed is
// not among the stored ones, so the fresh highest would give it again).
// grava(n) stores under n; when n is held by another station, committed or
// not, it throws a key violation or a lock conflict and the next number is
// tried. A key violation on outraChave is not about the number: it goes on
// to the caller, as does every other failure. Gives the number stored.
int gravaNoProximoLivre(const std::function<int(int acimaDe)>& proximo, const std::function<void(int numero)>& grava,
                        const QString& outraChave = QString());

// How many taken numbers a save passes over before it gives up.
inline constexpr int kNumerosTomadosAteDesistir = 1000;
