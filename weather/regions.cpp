/*
 * Returns the twelve region labels as a fixed list in region-id order, built afresh on every call.
 */
#include "weather/regions.h"

QStringList regionLabels()
{
    return {QStringLiteral("서리벌"),   QStringLiteral("달무리숲"), QStringLiteral("은모래항"),
            QStringLiteral("바람고개"), QStringLiteral("안개늪"),   QStringLiteral("붉은협곡"),
            QStringLiteral("별빛호수"), QStringLiteral("잿빛산맥"), QStringLiteral("푸른들녘"),
            QStringLiteral("노을해안"), QStringLiteral("얼음골"),   QStringLiteral("햇살언덕")};
}
