#include "HelpText.h"

const QStringList& helpText()
{
    static const QStringList lines = {
        u""_qs,
        u"   Presenta un ciclo de onda senoidal, con la "_qs,
        u"suma de sus armónicos,  hasta el séptimo."_qs,
        u""_qs,
        u"  La amplitud de la fundamental se mantiene"_qs,
        u"en 1, correspondiendo al máximo de la escala."_qs,
        u""_qs,
        u"  La amplitud de los armónicos está puesta a 0"_qs,
        u"y se puede poner en % hasta un máximo del"_qs,
        u"100% en incrementos del 5%."_qs,
        u""_qs,
        u"  La diferencia de fase de los armónicos está"_qs,
        u"iniciada en 0º y también se puede modificar de"_qs,
        u"grado en grado desde -180 a +180."_qs,
        u""_qs,
        u" La onda representada en la pantalla está "_qs,
        u"en el inicio en escala del 100% y se puede "_qs,
        u"reducir (para no rebosarla) en decrementos"_qs,
        u"del 5%."_qs,
        u""_qs,
        u"  Los cambios de parámetros se pueden ir "_qs,
        u"modificando rápidamente, pues cada cambio"_qs,
        u"repinta el gráfico y la acción es repetitiva si"_qs,
        u"se mantiene pulsada la flecha."_qs,
        u""_qs,
        u"  VELMORA, programa de libre distribución"_qs,
        u"para la enseñanza de la síntesis de Fourier."_qs,
        u"  Se puede copiar y repartir sin coste."_qs,
        u""_qs,
        u""_qs,
        u"             Clic para salir."_qs,
    };
    return lines;
}
