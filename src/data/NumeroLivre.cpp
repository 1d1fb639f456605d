/*
 * Tries candidate numbers in a loop, passing each taken one back to proximo so that every later
 * try lands above it.
 */
#include "NumeroLivre.h"

#include "framework/db/DbError.h"

int gravaNoProximoLivre(const std::function<int(int)>& proximo, const std::function<void(int)>& grava,
                        const QString& outraChave) {
    int tentado = 0;
    for (int tomados = 0;; ++tomados) {
        tentado = proximo(tentado);
        try {
            grava(tentado);
            return tentado;
        } catch (const fw::DbError& e) {
            const bool tomado = (e.isKeyViolation() && (outraChave.isEmpty() || !e.violates(outraChave))) ||
                                e.isLockConflict();
            // With the limit at 1000, tomados runs from 0 to 999, so the thousandth taken number
            // rethrows instead of being retried.
            if (!tomado || tomados + 1 >= kNumerosTomadosAteDesistir)
                throw;
        }
    }
}
