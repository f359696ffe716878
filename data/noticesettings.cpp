/*
 * Reads and writes the notice choices through one table that pairs each setting key of the group
 * with a getter and setter on NoticeChoices, so both directions walk the same rows in the same
 * order. Flags are stored as 0 or 1 and numbers as they are. The weather regions are handled
 * apart, one key per region id. Equality compares every field, the region list included in its
 * order.
 */
#include "data/noticesettings.h"

#include "data/settingsstore.h"

namespace
{

// Each row of the group "notices" bound to its field of NoticeChoices, in the order written.
struct NoticeRow {
    const IntSetting *key;
    int (*get)(const NoticeChoices &);
    void (*set)(NoticeChoices &, int);
};

// Flag rows turn the bool into 0 or 1 on write and read any nonzero value back as true.
#define NOTICE_FLAG(row, field)                                                                    \
    NoticeRow                                                                                      \
    {                                                                                              \
        &NoticeKeys::row, [](const NoticeChoices &c) { return int(c.field); },                     \
            [](NoticeChoices &c, int v) { c.field = v != 0; }                                      \
    }
// Number rows copy the int unchanged in both directions.
#define NOTICE_NUMBER(row, field)                                                                  \
    NoticeRow                                                                                      \
    {                                                                                              \
        &NoticeKeys::row, [](const NoticeChoices &c) { return c.field; },                          \
            [](NoticeChoices &c, int v) { c.field = v; }                                           \
    }

// A field added to NoticeChoices needs a row here, or it is neither read nor written; operator==
// lists fields on its own and needs it too.
const NoticeRow kNoticeRows[] = {
    NOTICE_FLAG(chime, chime),
    NOTICE_NUMBER(chimeVolume, chimeVolume),
    NOTICE_FLAG(voice, voice),
    NOTICE_NUMBER(voiceVolume, voiceVolume),
    NOTICE_FLAG(jobLead, jobLead.on),
    NOTICE_NUMBER(jobLeadMinutes, jobLead.minutes),
    NOTICE_FLAG(gateOpenLead, gateOpen.on),
    NOTICE_NUMBER(gateOpenLeadMinutes, gateOpen.minutes),
    NOTICE_FLAG(gateCloseLead, gateClose.on),
    NOTICE_NUMBER(gateCloseLeadMinutes, gateClose.minutes),
    NOTICE_FLAG(dorrikLead, dorrikMove.on),
    NOTICE_NUMBER(dorrikLeadMinutes, dorrikMove.minutes),
    NOTICE_FLAG(weatherRain, weatherRain),
    NOTICE_FLAG(weatherThunder, weatherThunder),
    NOTICE_FLAG(weatherClear, weatherClear),
    NOTICE_NUMBER(weatherLeadMinutes, weatherLeadMinutes),
};

#undef NOTICE_FLAG
#undef NOTICE_NUMBER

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

NoticeChoices readNoticeChoices(const SettingsStore &settings)
{
    NoticeChoices choices;
    for (const NoticeRow &row : kNoticeRows)
        row.set(choices, settings.value(*row.key));
    // Region ids start at 1: key index 0 stands for id 1. With regions 3 and 7 switched on, the
    // list is {3, 7}, ascending because the loop counts up.
    for (int i = 0; i < kNoticeRegionCount; ++i) {
        if (settings.value(NoticeKeys::weatherRegion[i]) != 0)
            choices.weatherRegions.append(i + 1);
    }
    return choices;
}

void writeNoticeChoices(SettingsStore &settings, const NoticeChoices &choices)
{
    for (const NoticeRow &row : kNoticeRows)
        settings.setValue(*row.key, row.get(choices));
    // All twelve keys are written, so a region dropped from the list goes back to 0; ids outside
    // 1..12 are never stored.
    for (int i = 0; i < kNoticeRegionCount; ++i)
        settings.setValue(NoticeKeys::weatherRegion[i],
                          choices.weatherRegions.contains(i + 1) ? 1 : 0);
}
