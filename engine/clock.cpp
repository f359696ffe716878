#include "engine/clock.h"

namespace
{
std::function<QDateTime()> &nowOverride()
{
    static std::function<QDateTime()> fn;
    return fn;
}
} // namespace

namespace Clock
{

QDateTime now()
{
    const auto &fn = nowOverride();
    return fn ? fn() : QDateTime::currentDateTime();
}

void setNowForTesting(std::function<QDateTime()> now)
{
    nowOverride() = std::move(now);
}

} // namespace Clock
