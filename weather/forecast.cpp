/*
 * Turns the weather model's readings into the weather row's text: the type and rain level at a
 * moment, the next slot whose type differs, and the dates of the next or present rain and thunder.
 * Times are whole seconds cut into slots of kWeatherSlotSeconds, aligned by flooring division so
 * that times before the epoch fall in the right slot. forecastText reads the model at the present
 * slot, runs backward or forward searches capped at kForecastSearchSlots, and turns their outcomes
 * into dates or the fixed texts for a search that found nothing or hit its bound.
 */
#include "weather/forecast.h"

#include "engine/gameclock.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <cmath>

namespace
{

int clampedType(int type)
{
    // Any type outside Clear..Thunder counts as Clear, so searches and comparisons never see an
    // unknown type; weatherTypeName does not clamp and names such a value INF.
    return (type < COrvaneWeather::Clear || type > COrvaneWeather::Thunder) ? COrvaneWeather::Clear
                                                                            : type;
}

int typeAt(COrvaneWeather *model, qint64 t)
{
    return clampedType(COrvaneWeather::getType(model->getWeather(t)));
}

bool isWet(int clamped)
{
    // Rain and every clamped type above it, Thunder included, count as wet.
    return clamped >= COrvaneWeather::Rain;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    // Rounds toward minus infinity where / truncates toward zero: for -7 and 3 the division gives
    // -2, the remainder -1 is nonzero and the signs differ, so the result is -3.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 slotStart(qint64 t)
{
    return floorDiv(t, kWeatherSlotSeconds) * kWeatherSlotSeconds;
}

// " (+3)" for a value raining at level 3; nothing for level 0 or a value with no level at all.
QString levelPiece(float value)
{
    const float level = rainLevel(value);
    // A negated comparison, so a NaN level also gives nothing.
    if (!(level > 0.0f))
        return QString();
    return QStringLiteral(" (+") + QString::number(double(level), 'g', 6) + QLatin1Char(')');
}

// Where a date search ended: at a slot, or at the search bound.
struct DateFound {
    // At carries the found slot in at; LongerThanBound carries where the walk stopped; NoneAhead
    // leaves 0.
    enum Kind { At, NoneAhead, LongerThanBound } kind;
    qint64 at;
};

// The earliest slot of the unbroken run, ending at `start`, whose slots all satisfy `keep`.
template <typename Keep> DateFound runStart(COrvaneWeather *model, qint64 start, Keep keep)
{
    qint64 at = start;
    for (int i = 0; i < kForecastSearchSlots; ++i) {
        // Tests the slot before at, so start itself is never tested and the caller picks it for
        // its type. Example: with Clear in the slot before s0, the run starts at s0.
        if (!keep(typeAt(model, at - kWeatherSlotSeconds)))
            return {DateFound::At, at};
        at -= kWeatherSlotSeconds;
    }
    return {DateFound::LongerThanBound, at};
}

// The first slot after `start` whose type satisfies `hit`.
template <typename Hit> DateFound firstAhead(COrvaneWeather *model, qint64 start, Hit hit)
{
    // Starts one slot after start, so the present slot never counts as ahead.
    for (int i = 1; i <= kForecastSearchSlots; ++i) {
        const qint64 at = start + i * kWeatherSlotSeconds;
        if (hit(typeAt(model, at)))
            return {DateFound::At, at};
    }
    return {DateFound::NoneAhead, 0};
}

QString dateText(const QDateTime &now, const DateFound &found)
{
    switch (found.kind) {
    case DateFound::NoneAhead:
        return QCoreApplication::translate("Forecast", "7일 안에 없음");
    case DateFound::LongerThanBound:
        return QCoreApplication::translate("Forecast", "7일 넘게 계속");
    case DateFound::At:
        break;
    }
    return atSameZone(now, found.at).toString(QStringLiteral("MM/dd hh:mm:ss"));
}

} // namespace

float rainLevel(float value)
{
    // Example: a rain amount of 0.17 gives 3.4 and level 3; the product stays in float, so an
    // amount at a step boundary follows float rounding.
    const float product = COrvaneWeather::getRainAmount(value) * 20.0f;
    return std::floor(product);
}

int rainLevelNumber(float value)
{
    const float level = rainLevel(value);
    // The range test also fails for NaN and infinities, and it keeps the conversion within int,
    // where an out-of-range float-to-int conversion is undefined.
    if (!(level > -1000.0f && level < 1000.0f))
        return 0;
    return int(level);
}

QString weatherTypeName(int type)
{
    switch (type) {
    case COrvaneWeather::Clear:
        return QCoreApplication::translate("Forecast", "맑음");
    case COrvaneWeather::Cloudy:
        return QCoreApplication::translate("Forecast", "흐림");
    case COrvaneWeather::Rain:
        return QCoreApplication::translate("Forecast", "비옴");
    case COrvaneWeather::Thunder:
        return QCoreApplication::translate("Forecast", "천둥");
    default:
        return QStringLiteral("INF");
    }
}

int compareWeatherType(int a, int b)
{
    // Callers here use only zero or non-zero; two unknown types compare equal to each other and to
    // Clear.
    return clampedType(a) - clampedType(b);
}

qint64 nextWeatherChange(COrvaneWeather *model, int type, qint64 now, int maxSlots)
{
    const qint64 first = slotStart(now);
    // Tests maxSlots + 1 slot starts, the present slot's first, so the answer is a slot start; it
    // lies before now when the present slot's start already differs from type.
    for (int i = 0; i <= maxSlots; ++i) {
        const qint64 at = first + i * kWeatherSlotSeconds;
        if (compareWeatherType(COrvaneWeather::getType(model->getWeather(at)), type) != 0)
            return at;
    }
    return kNoWeatherChange;
}

QString forecastText(COrvaneWeather *model, const QDateTime &nowTime)
{
    // Milliseconds are floored to seconds, so a time before the epoch does not round up into the
    // next second.
    const qint64 now = floorDiv(nowTime.toMSecsSinceEpoch(), 1000);
    const qint64 s0 = slotStart(now);
    const int typeS0 = typeAt(model, s0);

    // While it thunders the rain date is where the present wet spell began, rain or thunder.
    DateFound rain;
    // During rain the date is where the run of rain began; before any wet slot it is the first wet
    // slot ahead.
    if (typeS0 == COrvaneWeather::Rain)
        rain = runStart(model, s0, [](int t) { return t == COrvaneWeather::Rain; });
    else if (typeS0 == COrvaneWeather::Thunder)
        rain = runStart(model, s0, isWet);
    else
        rain = firstAhead(model, s0, isWet);

    DateFound thunder;
    const auto isThunder = [](int t) { return t == COrvaneWeather::Thunder; };
    // The thunder date is the start of the current thunder run, or the next thunder slot ahead.
    if (typeS0 == COrvaneWeather::Thunder)
        thunder = runStart(model, s0, isThunder);
    else
        thunder = firstAhead(model, s0, isThunder);

    // The present type is read at now itself rather than at s0, and it is passed unclamped;
    // nextWeatherChange clamps it when comparing.
    const float present = model->getWeather(now);
    const int presentType = COrvaneWeather::getType(present);
    const QString presentText = weatherTypeName(presentType) + levelPiece(present);
    QString text;

    const qint64 change = nextWeatherChange(model, presentType, now);
    if (change == kNoWeatherChange) {
        text = QCoreApplication::translate("Forecast", "현재 날씨: %1 (7일 안에 변화 없음)")
                   .arg(presentText);
    } else {
        // A model whose type changes inside a slot could put the change before now.
        // A wait of a day or more keeps its hours in full ("25:00:00").
        const qint64 wait = std::max<qint64>(change - now, 0);
        // Example: a wait of 90061 seconds shows as 25:01:01. The type and level shown are those
        // at the change's slot start.
        const float next = model->getWeather(change);
        text = QCoreApplication::translate("Forecast", "현재 날씨: %1 (%2 후 %3)")
                   .arg(presentText,
                        QString::asprintf("%02lld:%02lld:%02lld", wait / 3600, wait / 60 % 60,
                                          wait % 60),
                        weatherTypeName(COrvaneWeather::getType(next)) + levelPiece(next));
    }

    QString rainText = dateText(nowTime, rain);
    // The level is added only for a found date; the fixed texts get none.
    if (rain.kind == DateFound::At)
        rainText += levelPiece(model->getWeather(rain.at));
    text +=
        QLatin1Char('\n') + QCoreApplication::translate("Forecast", "비올 날짜: %1").arg(rainText);
    text +=
        QLatin1Char('\n') +
        QCoreApplication::translate("Forecast", "천둥 예정: %1").arg(dateText(nowTime, thunder));
    return text;
}
