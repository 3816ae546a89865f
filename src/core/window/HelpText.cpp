/*
 * Hands out a fixed table of text lines as a view, so the caller copies and frees nothing and the
 * view stays valid for the program's life.
 */
#include "HelpText.h"

namespace {

// Each entry is one displayed line: an empty string leaves a blank line, and leading spaces
// indent. The span takes its length from the array, so adding or removing a line needs no count
// changed.
const char* const kLines[] = {
    "",
    "   Presenta un ciclo de onda senoidal, con la ",
    "suma de sus armónicos,  hasta el séptimo.",
    "",
    "  La amplitud de la fundamental se mantiene",
    "en 1, correspondiendo al máximo de la escala.",
    "",
    "  La amplitud de los armónicos está puesta a 0",
    "y se puede poner en % hasta un máximo del",
    "100% en incrementos del 5%.",
    "",
    "  La diferencia de fase de los armónicos está",
    "iniciada en 0º y también se puede modificar de",
    "grado en grado desde -180 a +180.",
    "",
    " La onda representada en la pantalla está ",
    "en el inicio en escala del 100% y se puede ",
    "reducir (para no rebosarla) en decrementos",
    "del 5%.",
    "",
    "  Los cambios de parámetros se pueden ir ",
    "modificando rápidamente, pues cada cambio",
    "repinta el gráfico y la acción es repetitiva si",
    "se mantiene pulsada la flecha.",
    "",
    "  VELMORA, programa de libre distribución",
    "para la enseñanza de la síntesis de Fourier.",
    "  Se puede copiar y repartir sin coste.",
    "",
    "",
    "             Clic para salir.",
};

} // namespace

std::span<const char* const> helpText() { return kLines; }
