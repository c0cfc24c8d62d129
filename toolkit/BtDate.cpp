// BtDate: a calendar date with a day number running on across the 1582 change of calendar.
#include "toolkit/BtDate.h"

namespace {

// 4 October 1582, the last day of the Julian calendar; the ten days after it were dropped.
constexpr long kLastJulianDay = 577737;
constexpr long kDroppedDays = 10;
constexpr int kReformYear = 1582;
constexpr int kReformMonth = 10;
constexpr int kFirstDroppedDay = 5;
constexpr int kLastDroppedDay = 14;
// Both lengths leave out the ten dropped days (31 - 10 and 365 - 10) and serve calendar queries;
// monthSpan and yearSpan keep the full lengths for the day count.
constexpr int kReformMonthDays = 21;
constexpr int kReformYearDays = 355;
// From these years on the Gregorian leap rule corrects the Julian count of whole years.
constexpr int kFirstCorrectedYear = 1584;
// The correction y / 100 - y / 400 - 12 is 0 for estimates from 1584 to 1699 and first becomes 1
// at 1700, so starting it later than kFirstCorrectedYear changes nothing.
constexpr long kFirstCorrectedYearEstimate = 1700;
constexpr int kFirstGregorianEasterYear = 1583;

constexpr int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kWeekdays[7] = {7, 1, 2, 3, 4, 5, 6};

constexpr long kMoonPhaseSteps = 9693;
constexpr long kMoonPhaseDays = 35780;
constexpr long kMoonPhaseOffset = 4;
constexpr int kPartYearOffset = 108;

// Rounds down where C++ division truncates toward zero, so that carries also work backwards:
// floorDiv(-1, 12) is -1, not 0. b must not be 0.
long floorDiv(long a, long b) { return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0); }

// The month's length in the day count, which reckons October 1582 with all 31 days and drops
// ten of them afterwards; month lies in 1..12.
int monthSpan(int month, int year) {
    if (month == 2 && BtDate::isLeapYear(year))
        return 29;
    return kMonthLengths[month - 1];
}

// The year's length in the day count: 365 for 1582, whose dropped days are taken off afterwards.
int yearSpan(long year) { return BtDate::isLeapYear(static_cast<int>(year)) ? 366 : 365; }

// The floored remainder lies in 0..6 even for day numbers below 1, which keeps the table index in
// range. Day 577738 has remainder 0 and index 5, so 15 October 1582 is a Friday.
int weekdayOf(long dayNumber) { return kWeekdays[(dayNumber - floorDiv(dayNumber, 7) * 7 + 5) % 7]; }

bool isDroppedDay(int month, int day, int year) {
    return year == kReformYear && month == kReformMonth && day >= kFirstDroppedDay && day <= kLastDroppedDay;
}

BtDate dateOfDayNumber(long n) {
    BtDate date;
    date.setDayNumber(n);
    return date;
}

} // namespace

const int BtDate::dstStartMonth = 4;
const int BtDate::dstStartWeekday = 7;
const int BtDate::dstEndMonth = 10;
const int BtDate::dstEndWeekday = 7;

BtDate::BtDate() : mon(1), mday(1), yr(1), dayNum(1) {}

BtDate::BtDate(int month, int day, int year) { set(month, day, year); }

BtDate::BtDate(const std::tm& time) { set(time.tm_mon + 1, time.tm_mday, time.tm_year + 1900); }

BtDate BtDate::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return BtDate(local);
}

// The fields keep what was passed while the count is normalised: set(13, 1, 2023) leaves month 13
// but counts, and compares, as 1 January 2024.
BtDate BtDate::set(int month, int day, int year) {
    mon = month;
    mday = day;
    yr = year;
    dayNum = computeDayNumber(month, day, year);
    return *this;
}

long BtDate::computeDayNumber(int month, int day, int year) {
    // Working from month - 1 makes the carry right at both ends: month 0 gives carried -1 and m =
    // 12, month 13 gives carried 1 and m = 1.
    const long carried = floorDiv(month - 1L, 12);
    const long y = year + carried;
    const int m = static_cast<int>(month - 12 * carried);
    const long b = y - 1;
    long n = 365 * b + b / 4;
    // The 12 offsets the century leap days that the Julian years kept (15 - 3 for b = 1583), so
    // the correction starts at 0 and first takes a day off for y = 1701.
    if (y >= kFirstCorrectedYear)
        n += -(b / 100) + b / 400 + 12;
    for (int i = 1; i < m; ++i)
        n += monthSpan(i, static_cast<int>(y));
    n += day;
    // Counted in the Julian way, the dropped days 5 to 14 October 1582 keep their count.
    if (n > kLastJulianDay + kDroppedDays)
        n -= kDroppedDays;
    return n;
}

// Inverse of computeDayNumber: puts the dropped days back into the count, estimates the completed
// years y, corrects that estimate and then walks the months.
void BtDate::setDayNumber(long n) {
    long count = n > kLastJulianDay ? n + kDroppedDays : n;
    long y = count / 365;
    // Dividing by 365 ignores leap days, so y can come out too high; taking them off here may
    // leave rest at 0 or below.
    long rest = count % 365 - y / 4;
    if (y >= kFirstCorrectedYearEstimate)
        rest += y / 100 - y / 400 - 12;
    // Each round gives back the last completed year. Day 1461 starts with y = 4 and rest = 0,
    // regains the 366 days of year 4 and ends as 31 December of year 4.
    while (rest <= 0) {
        rest += yearSpan(y);
        --y;
    }
    yr = static_cast<int>(y + 1);
    mon = 1;
    // The comparison is strict because a rest equal to the month's length is that month's last
    // day.
    while (mon < 12 && monthSpan(mon, yr) < rest) {
        rest -= monthSpan(mon, yr);
        ++mon;
    }
    mday = static_cast<int>(rest);
    dayNum = n;
}

// In 1582 this counts real days: day 278 is 577460 + 278 = 577738, which is 15 October.
void BtDate::setDayOfYear(int d, int year) { setDayNumber(computeDayNumber(12, 31, year - 1) + d); }

bool BtDate::isValid(int month, int day, int year) {
    if (month < 1 || month > 12 || day < 1 || year < 1)
        return false;
    // The month was checked first because monthSpan indexes a table with it. daysInMonth would not
    // do here: it gives 21 for October 1582, which still ends on the 31st.
    return day <= monthSpan(month, year) && !isDroppedDay(month, day, year);
}

int BtDate::daysInMonth(int month, int year) {
    if (month < 1 || month > 12)
        return 0;
    if (year == kReformYear && month == kReformMonth)
        return kReformMonthDays;
    return monthSpan(month, year);
}

int BtDate::daysInYear(int year) {
    if (year == kReformYear)
        return kReformYearDays;
    return isLeapYear(year) ? 366 : 365;
}

bool BtDate::isLeapYear(int year) {
    if (year < kReformYear)
        return year % 4 == 0;
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int BtDate::dayOfYear() const { return static_cast<int>(dayNum - computeDayNumber(1, 1, yr) + 1); }

int BtDate::weekOfYear() const { return dayOfYear() / 7 + 1; }

int BtDate::weeksInYear(int year) { return BtDate(12, 31, year).weekOfYear(); }

int BtDate::dayOfWeek() const { return weekdayOf(dayNum); }

int BtDate::weekOfMonth() const {
    const long first = computeDayNumber(mon, 1, yr);
    // The position in the month rather than the day, so that October 1582 counts its real days.
    const long position = dayNum - first + 1;
    // The dividend is a multiple of 7 and is 0 in the first week. For Friday 15 October 1582 it is
    // 5 + 1 - 5 - 1 = 0, so week 1.
    return static_cast<int>((position + weekdayOf(first) - dayOfWeek() - 1) / 7 + 1);
}

// Compares calendar fields, not day numbers: from 29 February 2020, 28 February 2021 gives 0 and 1
// March 2021 gives 1. One day earlier than the other date already gives -1.
int BtDate::yearsSince(const BtDate& other) const {
    int years = yr - other.yr;
    if (mon < other.mon || (mon == other.mon && mday < other.mday))
        --years;
    return years;
}

int BtDate::part(int which) const {
    switch (which) {
    case 0:
        return mday;
    case 1:
        return mon;
    case 2:
        return yr - kPartYearOffset;
    default:
        return -1;
    }
}

BtDate BtDate::operator+(long days) const { return dateOfDayNumber(dayNum + days); }

BtDate BtDate::operator-(long days) const { return dateOfDayNumber(dayNum - days); }

BtDate& BtDate::operator+=(long days) {
    setDayNumber(dayNum + days);
    return *this;
}

BtDate& BtDate::operator-=(long days) {
    setDayNumber(dayNum - days);
    return *this;
}

BtDate& BtDate::addWeeks(long weeks) { return *this += 7 * weeks; }

BtDate& BtDate::operator++() { return *this += 1; }

BtDate BtDate::operator++(int) {
    const BtDate old = *this;
    *this += 1;
    return old;
}

BtDate& BtDate::operator--() { return *this -= 1; }

BtDate BtDate::operator--(int) {
    const BtDate old = *this;
    *this -= 1;
    return old;
}

BtDate& BtDate::addYears(int n) {
    // The summed lengths of whole years are the distance between their first days.
    if (n > 0)
        *this += computeDayNumber(1, 1, yr + n + 1) - computeDayNumber(1, 1, yr + 1);
    else if (n < 0)
        *this -= computeDayNumber(1, 1, yr) - computeDayNumber(1, 1, yr + n);
    return *this;
}

BtDate& BtDate::addMonths(int n) {
    // Zero-based, so that January with n = -1 gives moved = -1, carried = -1 and month 12 of the
    // year before.
    const long moved = mon - 1L + n;
    const long carried = floorDiv(moved, 12);
    int year = static_cast<int>(yr + carried);
    int month = static_cast<int>(moved - 12 * carried) + 1;
    int day = mday;
    const int length = monthSpan(month, year);
    if (day > length) {
        const int excess = day - length;
        if (n >= 0) {
            day = excess;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        } else {
            day = length - excess;
        }
    }
    // Going through the day number also moves a dropped day of 1582 onto a real one.
    setDayNumber(computeDayNumber(month, day, year));
    return *this;
}

BtDate BtDate::daylightSavingStart(int year) {
    long n = computeDayNumber(dstStartMonth, 1, year);
    while (weekdayOf(n) != dstStartWeekday)
        ++n;
    return dateOfDayNumber(n);
}

BtDate BtDate::daylightSavingEnd(int year) {
    // The search runs backwards from a fixed 31, so dstEndMonth must name a month with 31 days.
    long n = computeDayNumber(dstEndMonth, 31, year);
    while (weekdayOf(n) != dstEndWeekday)
        --n;
    return dateOfDayNumber(n);
}

bool BtDate::isDaylightSavingTime() const {
    return daylightSavingStart(yr) <= *this && *this <= daylightSavingEnd(yr);
}

// The mask wraps the index and also brings negative values into 0..7: day 1 gives 0 - 4 = -4,
// which becomes 4.
int BtDate::moonPhase() const { return static_cast<int>((dayNum * kMoonPhaseSteps / kMoonPhaseDays - kMoonPhaseOffset) & 7); }

BtDate BtDate::easter(int year) {
    int month;
    int day;
    if (year >= kFirstGregorianEasterYear) {
        const int gold = year % 19;
        const int cent = year / 100;
        const int h = (cent - year / 400 - (cent - (cent - 17) / 25) / 3 + 19 * gold + 15) % 30;
        // Only h of 28 or 29 is changed: 29 becomes 28, and 28 becomes 27 when gold is above 10.
        const int i = h - (h / 28) * (1 - (29 / (h + 1)) * (h / 28) * ((21 - gold) / 11));
        const int j = (year + year / 4 + i + 2 - cent + year / 400) % 7;
        // l counts from 28 March, so 4 and above falls in April. For 2024, h = i = 4 and j = 1
        // give l = 3, hence 31 March.
        const int l = i - j;
        month = 3 + (l + 40) / 44;
        day = l + 28 - 31 * (month / 4);
    } else {
        // Before the reform Easter followed the Julian rule, and these dates are Julian dates.
        const int d = (19 * (year % 19) + 15) % 30;
        // The 34 keeps the dividend positive, as d is at most 29. For 1582, d = 20 and e = 4 give
        // 138, hence month 4 and day 15.
        const int e = (2 * (year % 4) + 4 * (year % 7) - d + 34) % 7;
        month = (d + e + 114) / 31;
        day = (d + e + 114) % 31 + 1;
    }
    return BtDate(month, day, year);
}
