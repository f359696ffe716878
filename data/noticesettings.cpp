#include "data/noticesettings.h"

#include "data/logging.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace
{

const char *const kGroup = "notices";

// Reads the keys of the group "notices"; a value that is there but makes no sense is logged and
// replaced by the default.
class NoticeReader
{
  public:
    explicit NoticeReader(QSettings &settings) : settings(settings) {}

    bool flag(const char *key, bool fallback)
    {
        const QString text = raw(key);
        if (text.isNull())
            return fallback;
        const QString word = text.trimmed().toLower();
        if (word == QLatin1String("true") || word == QLatin1String("1"))
            return true;
        if (word == QLatin1String("false") || word == QLatin1String("0"))
            return false;
        refuse(key, text, fallback ? QStringLiteral("true") : QStringLiteral("false"));
        return fallback;
    }

    int number(const char *key, int fallback, int lowest, int highest)
    {
        const QString text = raw(key);
        if (text.isNull())
            return fallback;
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok && value >= lowest && value <= highest)
            return value;
        refuse(key, text, QString::number(fallback));
        return fallback;
    }

    QList<int> regions(const char *key)
    {
        const QString text = raw(key);
        if (text.isNull() || text.trimmed().isEmpty())
            return {};
        QList<int> ids;
        static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
        for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            if (!ok || id < 1 || id > 12) {
                refuse(key, text, QStringLiteral("none"));
                return {};
            }
            if (!ids.contains(id))
                ids.append(id);
        }
        std::sort(ids.begin(), ids.end());
        return ids;
    }

  private:
    // The value as written in the file; a null string when the key is missing. A list (a value
    // with a bare comma) is read back as one text.
    QString raw(const char *key)
    {
        const QVariant value = settings.value(QLatin1String(key));
        if (!value.isValid())
            return QString();
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(QLatin1Char(','));
        return value.toString().isNull() ? QStringLiteral("") : value.toString();
    }

    void refuse(const char *key, const QString &text, const QString &fallback)
    {
        qCWarning(lcSettings, "OrvaneTimer.ini: [%s] %s=\"%s\" makes no sense, using %s", kGroup,
                  key, qPrintable(text), qPrintable(fallback));
    }

    QSettings &settings;
};

LeadNotice readLead(NoticeReader &reader, const char *onKey, const char *minutesKey)
{
    const LeadNotice defaults;
    LeadNotice lead;
    lead.on = reader.flag(onKey, defaults.on);
    lead.minutes = reader.number(minutesKey, defaults.minutes, 0, kMaxLeadMinutes);
    return lead;
}

void writeLead(QSettings &settings, const char *onKey, const char *minutesKey,
               const LeadNotice &lead)
{
    settings.setValue(QLatin1String(onKey), lead.on);
    settings.setValue(QLatin1String(minutesKey), lead.minutes);
}

QString regionList(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char(' '));
}

} // namespace

bool NoticeChoices::operator==(const NoticeChoices &o) const
{
    auto same = [](const LeadNotice &a, const LeadNotice &b) {
        return a.on == b.on && a.minutes == b.minutes;
    };
    return chime == o.chime && chimeVolume == o.chimeVolume && voice == o.voice &&
           voiceVolume == o.voiceVolume && same(jobLead, o.jobLead) && same(gateOpen, o.gateOpen) &&
           same(gateClose, o.gateClose) && same(dorrikMove, o.dorrikMove) &&
           weatherRegions == o.weatherRegions && weatherRain == o.weatherRain &&
           weatherThunder == o.weatherThunder && weatherClear == o.weatherClear &&
           weatherLeadMinutes == o.weatherLeadMinutes;
}

NoticeChoices readNoticeChoices(QSettings &settings)
{
    NoticeChoices choices;
    settings.allKeys(); // makes status() speak for the whole file
    if (settings.status() != QSettings::NoError)
        return choices;

    settings.beginGroup(QLatin1String(kGroup));
    NoticeReader reader(settings);
    const NoticeChoices defaults;
    choices.chime = reader.flag("chime", defaults.chime);
    choices.chimeVolume = reader.number("chimeVolume", defaults.chimeVolume, 0, 100);
    choices.voice = reader.flag("voice", defaults.voice);
    choices.voiceVolume = reader.number("voiceVolume", defaults.voiceVolume, 0, 100);
    choices.jobLead = readLead(reader, "jobLead", "jobLeadMinutes");
    choices.gateOpen = readLead(reader, "gateOpenLead", "gateOpenLeadMinutes");
    choices.gateClose = readLead(reader, "gateCloseLead", "gateCloseLeadMinutes");
    choices.dorrikMove = readLead(reader, "dorrikLead", "dorrikLeadMinutes");
    choices.weatherRegions = reader.regions("weatherRegions");
    choices.weatherRain = reader.flag("weatherRain", defaults.weatherRain);
    choices.weatherThunder = reader.flag("weatherThunder", defaults.weatherThunder);
    choices.weatherClear = reader.flag("weatherClear", defaults.weatherClear);
    choices.weatherLeadMinutes =
        reader.number("weatherLeadMinutes", defaults.weatherLeadMinutes, 0, kMaxWeatherLeadMinutes);
    settings.endGroup();
    return choices;
}

void writeNoticeChoices(QSettings &settings, const NoticeChoices &choices)
{
    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QStringLiteral("chime"), choices.chime);
    settings.setValue(QStringLiteral("chimeVolume"), choices.chimeVolume);
    settings.setValue(QStringLiteral("voice"), choices.voice);
    settings.setValue(QStringLiteral("voiceVolume"), choices.voiceVolume);
    writeLead(settings, "jobLead", "jobLeadMinutes", choices.jobLead);
    writeLead(settings, "gateOpenLead", "gateOpenLeadMinutes", choices.gateOpen);
    writeLead(settings, "gateCloseLead", "gateCloseLeadMinutes", choices.gateClose);
    writeLead(settings, "dorrikLead", "dorrikLeadMinutes", choices.dorrikMove);
    // Blank-separated: a comma would make the value a list in the file.
    settings.setValue(QStringLiteral("weatherRegions"), regionList(choices.weatherRegions));
    settings.setValue(QStringLiteral("weatherRain"), choices.weatherRain);
    settings.setValue(QStringLiteral("weatherThunder"), choices.weatherThunder);
    settings.setValue(QStringLiteral("weatherClear"), choices.weatherClear);
    settings.setValue(QStringLiteral("weatherLeadMinutes"), choices.weatherLeadMinutes);
    settings.endGroup();
}
