#include "data/climatefile.h"

#include "data/logging.h"
#include "data/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

namespace
{

// weight clear, cloudy, rain, thunder; mean run clear, cloudy, rain, thunder; rain levels;
// thunder levels. The same numbers as the shipped weathercommon.xml.
const Climate kBuiltIn[kWeatherRegionCount] = {
    {{40, 35, 20, 5}, {8, 6, 4, 2}, 1, 6, 4, 9},    // 서리벌, cool plain
    {{30, 35, 28, 7}, {6, 7, 5, 2}, 2, 9, 6, 12},   // 달무리숲, damp forest
    {{40, 30, 22, 8}, {8, 5, 4, 2}, 2, 10, 7, 14},  // 은모래항, harbour
    {{35, 35, 20, 10}, {5, 4, 3, 2}, 3, 11, 8, 15}, // 바람고개, windy pass
    {{15, 50, 30, 5}, {4, 9, 6, 2}, 1, 7, 5, 10},   // 안개늪, marsh
    {{75, 18, 5, 2}, {16, 4, 2, 1}, 0, 4, 6, 13},   // 붉은협곡, dry canyon
    {{50, 28, 17, 5}, {10, 5, 4, 2}, 1, 7, 5, 11},  // 별빛호수, lake
    {{25, 40, 22, 13}, {5, 8, 4, 3}, 3, 12, 9, 17}, // 잿빛산맥, mountains
    {{45, 30, 20, 5}, {9, 6, 4, 2}, 1, 8, 5, 11},   // 푸른들녘, farmland
    {{50, 25, 18, 7}, {10, 5, 3, 2}, 2, 9, 6, 13},  // 노을해안, coast
    {{35, 45, 15, 5}, {7, 9, 5, 1}, 0, 4, 3, 8},    // 얼음골, cold valley
    {{65, 22, 10, 3}, {14, 5, 3, 2}, 1, 6, 5, 10},  // 햇살언덕, sunny hills
};

constexpr int kMaxWeight = 1000;
constexpr int kMaxMeanRun = 24;
constexpr int kMaxRainLevel = 19;

// The element of each weather type, in type order; rain and thunder also carry a level range.
struct TypeElement {
    const char *name;
    int Climate::*levelMin;
    int Climate::*levelMax;
};
const TypeElement kTypeElements[kWeatherTypeCount] = {
    {"clear", nullptr, nullptr},
    {"cloudy", nullptr, nullptr},
    {"rain", &Climate::rainMin, &Climate::rainMax},
    {"thunder", &Climate::thunderMin, &Climate::thunderMax},
};

class Parser
{
  public:
    explicit Parser(const QByteArray &data) : m_reader(data) {}

    ClimateParse run()
    {
        m_result.climates = builtInClimates();
        if (m_reader.readNextStartElement()) {
            if (m_reader.name() == QLatin1String("weathercommon")) {
                while (m_reader.readNextStartElement()) {
                    if (m_reader.name() == QLatin1String("region"))
                        readRegion();
                    else
                        m_reader.skipCurrentElement();
                }
            } else {
                m_result.error = issueHere(0, QStringLiteral("the root element is <%1>, not "
                                                             "<weathercommon>")
                                                  .arg(m_reader.name()));
            }
        }
        if (m_reader.hasError() && !m_result.error) {
            QString reason = m_reader.errorString();
            if (reason.endsWith(QLatin1Char('.')))
                reason.chop(1);
            m_result.error = issueHere(0, reason);
        }
        return m_result;
    }

  private:
    // An issue at the reader's place: the end of the element just read, or where the XML
    // stopped making sense.
    ClimateIssue issueHere(int regionId, const QString &reason) const
    {
        // The reader counts the characters it took on the line; as an editor counts columns
        // from 1, that is the column of the last of them.
        return {m_reader.lineNumber(), qMax<qint64>(1, m_reader.columnNumber()), regionId, reason};
    }

    void fellBack(int regionId, const QString &reason)
    {
        m_result.fallbacks.append(issueHere(regionId, reason));
    }

    // The attribute `name` of the element just read as a whole number low..high; nothing
    // when it is absent, and a fallback noted when it is there but unsound.
    std::optional<int> readInt(int regionId, const char *name, int low, int high)
    {
        const QStringView text = m_reader.attributes().value(QLatin1String(name));
        if (text.isNull())
            return std::nullopt;
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok || value < low || value > high) {
            fellBack(regionId,
                     QStringLiteral("%1 '%2' of <%3> is not a whole number %4..%5; ignored")
                         .arg(QLatin1String(name), text, m_reader.name())
                         .arg(low)
                         .arg(high));
            return std::nullopt;
        }
        return value;
    }

    void readTypeElement(int regionId, int type, Climate &climate)
    {
        if (const auto weight = readInt(regionId, "weight", 0, kMaxWeight))
            climate.weight[type] = *weight;
        if (const auto run = readInt(regionId, "run", 1, kMaxMeanRun))
            climate.meanRun[type] = *run;
        const TypeElement &element = kTypeElements[type];
        if (!element.levelMin)
            return;
        const bool hasMin = m_reader.attributes().hasAttribute(QLatin1String("minLevel"));
        const bool hasMax = m_reader.attributes().hasAttribute(QLatin1String("maxLevel"));
        const auto low = readInt(regionId, "minLevel", 0, kMaxRainLevel);
        const auto high = readInt(regionId, "maxLevel", 0, kMaxRainLevel);
        if (low && high && *low <= *high) {
            climate.*element.levelMin = *low;
            climate.*element.levelMax = *high;
        } else if (low && high) {
            fellBack(regionId,
                     QStringLiteral("minLevel %1 of <%2> is above maxLevel %3; both ignored")
                         .arg(*low)
                         .arg(m_reader.name())
                         .arg(*high));
        } else if (hasMin != hasMax) {
            fellBack(regionId, QStringLiteral("<%1> needs both minLevel and maxLevel; ignored")
                                   .arg(m_reader.name()));
        }
    }

    void readRegion()
    {
        const QStringView idText = m_reader.attributes().value(QLatin1String("id"));
        const auto id = readInt(0, "id", 1, kWeatherRegionCount);
        if (!id) {
            if (idText.isNull())
                fellBack(0, QStringLiteral("a <region> without an id is ignored"));
            m_reader.skipCurrentElement();
            return;
        }
        if (m_seen[size_t(*id - 1)]) {
            fellBack(*id, QStringLiteral("a second <region> of this id is ignored"));
            m_reader.skipCurrentElement();
            return;
        }
        m_seen[size_t(*id - 1)] = true;
        Climate &climate = m_result.climates[size_t(*id - 1)];
        while (m_reader.readNextStartElement()) {
            for (int type = 0; type < kWeatherTypeCount; ++type) {
                if (m_reader.name() == QLatin1String(kTypeElements[type].name))
                    readTypeElement(*id, type, climate);
            }
            m_reader.skipCurrentElement();
        }
        if (std::all_of(std::begin(climate.weight), std::end(climate.weight),
                        [](int w) { return w == 0; })) {
            fellBack(*id, QStringLiteral("every weight is 0; the built-in weights are used"));
            const Climate &builtIn = kBuiltIn[*id - 1];
            std::copy(std::begin(builtIn.weight), std::end(builtIn.weight),
                      std::begin(climate.weight));
        }
    }

    QXmlStreamReader m_reader;
    ClimateParse m_result;
    std::array<bool, kWeatherRegionCount> m_seen{};
};

} // namespace

Climate builtInClimate(int regionId)
{
    const int index = (regionId >= 1 && regionId <= kWeatherRegionCount) ? regionId - 1 : 0;
    return kBuiltIn[index];
}

Climates builtInClimates()
{
    Climates climates;
    std::copy(std::begin(kBuiltIn), std::end(kBuiltIn), climates.begin());
    return climates;
}

QString ClimateIssue::toString() const
{
    QString text = QStringLiteral("line %1, column %2: ").arg(line).arg(column);
    if (regionId > 0)
        text += QStringLiteral("region %1: ").arg(regionId);
    return text + reason;
}

ClimateParse parseClimates(const QByteArray &data)
{
    return Parser(data).run();
}

ClimateParse readClimateFile(const QString &fileName)
{
    const ClimateParse builtIn{builtInClimates(), std::nullopt, {}};
    // Only a plain file is opened: a pipe or device by that name could block forever.
    const QFileInfo info(fileName);
    if (!info.exists()) {
        qCInfo(lcWeather, "%s is missing; the built-in climates are used",
               qUtf8Printable(fileName));
        return builtIn;
    }
    if (!info.isFile()) {
        qCWarning(lcWeather, "%s is not a plain file; the built-in climates are used",
                  qUtf8Printable(fileName));
        return builtIn;
    }
    QFile file(fileName);
    QString why;
    if (!openPlainFile(file, &why)) {
        qCWarning(lcWeather, "%s cannot be read (%s); the built-in climates are used",
                  qUtf8Printable(fileName), qUtf8Printable(why));
        return builtIn;
    }
    if (info.size() > kMaxClimateFileBytes) {
        qCWarning(lcWeather, "%s is larger than %lld bytes; only its beginning is read",
                  qUtf8Printable(fileName), kMaxClimateFileBytes);
    }
    const ClimateParse parse = parseClimates(file.read(kMaxClimateFileBytes));
    // In file order: the error stopped the reading, so it comes last.
    for (const ClimateIssue &fallback : parse.fallbacks)
        qCWarning(lcWeather, "%s: %s", qUtf8Printable(fileName),
                  qUtf8Printable(fallback.toString()));
    if (parse.error) {
        qCWarning(lcWeather, "%s is broken at %s; only what comes before is used",
                  qUtf8Printable(fileName), qUtf8Printable(parse.error->toString()));
    }
    return parse;
}
