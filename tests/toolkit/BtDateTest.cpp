// Tests of BtDate against known calendar facts and an independent Julian Day Number count.
#include "toolkit/BtDate.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

// Julian Day Numbers by the standard integer formulas, an independent check of the day count.
long julianCalendarJdn(int month, int day, int year) {
    // 1 for January and February, 0 otherwise. Both months are counted with the year before, so a
    // leap day falls at the very end of the counted year.
    const long a = (14 - month) / 12;
    // The added 4800 keeps y positive, so the integer divisions below round down as needed.
    // January of year 1 gives 4800.
    const long y = year + 4800 - a;
    // Months counted from March: March is 0, February is 11.
    const long m = month + 12 * a - 3;
    // (153 * m + 2) / 5 is the number of days before month m: 31 for April (m = 1), 61 for May (m
    // = 2). For 1 January of year 1 the sum is 1 + 306 + 1752000 + 1200 - 32083 = 1721424.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
}

long gregorianCalendarJdn(int month, int day, int year) {
    const long a = (14 - month) / 12;
    const long y = year + 4800 - a;
    const long m = month + 12 * a - 3;
    // Same count with the Gregorian leap rule: century years are taken out and every fourth one
    // put back. The constant differs so that both calendars share one scale. 15 October 1582 gives
    // 2299161.
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// The day number of a real date: Julian up to 4 October 1582, Gregorian from 15 October 1582.
long expectedDayNumber(int month, int day, int year) {
    const bool gregorian = year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day >= 15)));
    // The offset makes 1 January of year 1 day 1: 1721424 - 1721423. For 15 October 1582 it gives
    // 2299161 - 1721423 = 577738.
    return (gregorian ? gregorianCalendarJdn(month, day, year) : julianCalendarJdn(month, day, year)) - 1721423;
}

struct Ymd {
    int month;
    int day;
    int year;
};

// Checks the three fields and also the day number computed from the expected date, so a date whose
// fields and number have drifted apart fails too.
void expectDate(const BtDate& date, const Ymd& expected) {
    EXPECT_EQ(date.month(), expected.month);
    EXPECT_EQ(date.day(), expected.day);
    EXPECT_EQ(date.year(), expected.year);
    EXPECT_EQ(date.dayNumber(), BtDate::computeDayNumber(expected.month, expected.day, expected.year));
}

TEST(BtDateTest, KnownDayNumbers) {
    const struct {
        const char* label;
        Ymd date;
        long dayNumber;
    } cases[] = {
        {"first day", {1, 1, 1}, 1},
        {"last Julian day", {10, 4, 1582}, 577737},
        {"first Gregorian day", {10, 15, 1582}, 577738},
        {"millennium", {1, 1, 2000}, 730122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtDate::computeDayNumber(c.date.month, c.date.day, c.date.year), c.dayNumber);
        EXPECT_EQ(BtDate(c.date.month, c.date.day, c.date.year).dayNumber(), c.dayNumber);
    }
    EXPECT_EQ(BtDate().dayNumber(), 1);
    expectDate(BtDate(), {1, 1, 1});
}

TEST(BtDateTest, EveryValidDateHasItsCalendarDayNumberAndComesBack) {
    long previous = 0;
    long checked = 0;
    for (int year = 1; year <= 3000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                // Days 1 to 31 are tried in each month and isValid filters them, which puts
                // isValid under test as well: a real date refused leaves a gap in the numbers, a
                // false one accepted breaks the sequence.
                if (!BtDate::isValid(month, day, year))
                    continue;
                const long n = BtDate::computeDayNumber(month, day, year);
                // ASSERT rather than EXPECT, because one mistake would otherwise repeat over about
                // a million dates.
                ASSERT_EQ(n, expectedDayNumber(month, day, year)) << month << "/" << day << "/" << year;
                ASSERT_EQ(n, previous + 1) << "gap or overlap before " << month << "/" << day << "/" << year;
                previous = n;
                BtDate date;
                // The way back: the fields must be recovered from the number alone.
                date.setDayNumber(n);
                ASSERT_EQ(date.month(), month) << n;
                ASSERT_EQ(date.day(), day) << n;
                ASSERT_EQ(date.year(), year) << n;
                ++checked;
            }
        }
    }
    // Numbering starts at 1 without gaps, so the last day number equals the count of dates.
    EXPECT_EQ(checked, previous);
}

TEST(BtDateTest, WeekdaysOfKnownDates) {
    const struct {
        const char* label;
        Ymd date;
        // Weekdays run from 1 for Monday to 7 for Sunday. The week goes on unbroken over the
        // change of calendar: Thursday 4 October 1582 is followed by Friday the 15th.
        int weekday;
    } cases[] = {
        {"1 January of year 1, Julian", {1, 1, 1}, 6},
        {"last Julian day", {10, 4, 1582}, 4},
        {"first Gregorian day", {10, 15, 1582}, 5},
        {"4 July 1776", {7, 4, 1776}, 4},
        {"1 January 1900", {1, 1, 1900}, 1},
        {"1 January 2000", {1, 1, 2000}, 6},
        {"11 September 2001", {9, 11, 2001}, 2},
        {"29 February 2024", {2, 29, 2024}, 4},
        {"Christmas 2022", {12, 25, 2022}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtDate(c.date.month, c.date.day, c.date.year).dayOfWeek(), c.weekday);
    }
}

TEST(BtDateTest, LeapYearsFollowTheJulianThenTheGregorianRule) {
    const struct {
        int year;
        bool leap;
    } cases[] = {
        {4, true},       {100, true},   {1500, true},  {1581, false}, {1582, false}, {1584, true},
        {1600, true},    {1700, false}, {1900, false}, {2000, true},  {2023, false}, {2024, true},
        {2100, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(BtDate::isLeapYear(c.year), c.leap);
        EXPECT_EQ(BtDate::daysInMonth(2, c.year), c.leap ? 29 : 28);
        // 1582 is left out because it lost ten days; its length is checked in the next test.
        if (c.year != 1582) {
            EXPECT_EQ(BtDate::daysInYear(c.year), c.leap ? 366 : 365);
        }
    }
}

TEST(BtDateTest, MonthAndYearLengths) {
    const int lengths2023[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        EXPECT_EQ(BtDate::daysInMonth(month, 2023), lengths2023[month - 1]);
        const int expected2024 = month == 2 ? 29 : lengths2023[month - 1];
        EXPECT_EQ(BtDate::daysInMonth(month, 2024), expected2024);
    }
    // 31 - 10 = 21 days in that October, and so 365 - 10 = 355 in the year.
    EXPECT_EQ(BtDate::daysInMonth(10, 1582), 21);
    EXPECT_EQ(BtDate::daysInYear(1582), 355);
    // A month outside 1 to 12 has length 0, so no day can be valid in it.
    EXPECT_EQ(BtDate::daysInMonth(0, 2023), 0);
    EXPECT_EQ(BtDate::daysInMonth(13, 2023), 0);
    for (int year : {1581, 1582, 1583, 2023, 2024}) {
        SCOPED_TRACE(year);
        // An independent measure of the year: the distance between two New Year's Days, which
        // holds for the short 1582 too.
        EXPECT_EQ(BtDate::computeDayNumber(1, 1, year + 1) - BtDate::computeDayNumber(1, 1, year), BtDate::daysInYear(year));
    }
}

TEST(BtDateTest, ValidityKnowsMonthLengthsAndTheDroppedDays) {
    const struct {
        const char* label;
        Ymd date;
        bool valid;
    } cases[] = {
        {"29 February of a leap year", {2, 29, 2024}, true},
        {"29 February of a common year", {2, 29, 2023}, false},
        {"29 February 1500, Julian", {2, 29, 1500}, true},
        {"29 February 1700", {2, 29, 1700}, false},
        {"31 April", {4, 31, 2023}, false},
        {"4 October 1582", {10, 4, 1582}, true},
        {"5 October 1582, dropped", {10, 5, 1582}, false},
        {"14 October 1582, dropped", {10, 14, 1582}, false},
        {"15 October 1582", {10, 15, 1582}, true},
        {"31 October 1582", {10, 31, 1582}, true},
        {"day 0", {1, 0, 2023}, false},
        {"month 0", {0, 1, 2023}, false},
        {"month 13", {13, 1, 2023}, false},
        {"year 0", {1, 1, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtDate::isValid(c.date.month, c.date.day, c.date.year), c.valid);
        // The constructor accepts an impossible date and keeps its fields, so the object itself
        // can report that it is not valid.
        EXPECT_EQ(BtDate(c.date.month, c.date.day, c.date.year).isValid(), c.valid);
    }
}

TEST(BtDateTest, TheRestOf1582RunsOnWithoutGaps) {
    BtDate date(10, 4, 1582);
    expectDate(++date, {10, 15, 1582});
    BtDate end(10, 31, 1582);
    expectDate(end + 1, {11, 1, 1582});
    expectDate(BtDate(12, 31, 1582) + 1, {1, 1, 1583});
    EXPECT_EQ(BtDate(12, 31, 1582).dayOfYear(), 355);
    // 30 September is day 273 and 4 October day 277, so the 15th is day 278.
    EXPECT_EQ(BtDate(10, 15, 1582).dayOfYear(), 278);
    // 355 / 7 is 50 in whole numbers, and the week begun after those makes 51.
    EXPECT_EQ(BtDate::weeksInYear(1582), 51);
    // A dropped day, reckoned in the Julian calendar, is the same day as its Gregorian twin.
    EXPECT_EQ(BtDate(10, 5, 1582).dayNumber(), BtDate(10, 15, 1582).dayNumber());
}

TEST(BtDateTest, EasterOfKnownYears) {
    const struct {
        int year;
        Ymd easter;
    } cases[] = {
        {1582, {4, 15, 1582}}, {1818, {3, 22, 1818}}, {1943, {4, 25, 1943}}, {1954, {4, 18, 1954}},
        {1981, {4, 19, 1981}}, {2000, {4, 23, 2000}}, {2008, {3, 23, 2008}}, {2019, {4, 21, 2019}},
        {2024, {3, 31, 2024}}, {2025, {4, 20, 2025}}, {2038, {4, 25, 2038}}, {2285, {3, 22, 2285}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        expectDate(BtDate::easter(c.year), c.easter);
        // The member form uses only the year: starting from 1 July must give the same Sunday as
        // the static call.
        expectDate(BtDate(7, 1, c.year).easter(), c.easter);
    }
}

TEST(BtDateTest, EasterIsASundayBetween22MarchAnd25April) {
    // Covers years on both sides of the calendar change. The limits are the earliest and latest
    // dates Easter can fall on; 1818 and 1943 in the test above reach them.
    for (int year = 1; year <= 4000; ++year) {
        const BtDate easter = BtDate::easter(year);
        ASSERT_EQ(easter.dayOfWeek(), 7) << year;
        ASSERT_EQ(easter.year(), year);
        ASSERT_GE(easter, BtDate(3, 22, year)) << year;
        ASSERT_LE(easter, BtDate(4, 25, year)) << year;
    }
}

TEST(BtDateTest, AddMonths) {
    const struct {
        const char* label;
        Ymd from;
        int months;
        Ymd to;
    } cases[] = {
        {"past the end of February", {1, 31, 2023}, 1, {3, 3, 2023}},
        {"back into February", {3, 31, 2023}, -1, {2, 25, 2023}},
        {"back over a year", {1, 15, 2023}, -13, {12, 15, 2021}},
        {"into the next year", {12, 15, 2023}, 1, {1, 15, 2024}},
        {"a whole year", {1, 15, 2023}, 12, {1, 15, 2024}},
        {"into a leap February", {1, 30, 2024}, 1, {3, 1, 2024}},
        {"nothing", {5, 31, 2023}, 0, {5, 31, 2023}},
        {"to the end of October 1582", {8, 31, 1582}, 2, {10, 31, 1582}},
        {"onto a dropped day of 1582", {9, 10, 1582}, 1, {10, 20, 1582}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDate date(c.from.month, c.from.day, c.from.year);
        expectDate(date.addMonths(c.months), c.to);
    }
}

TEST(BtDateTest, AddYearsAddsTheLengthsOfWholeYears) {
    const struct {
        const char* label;
        Ymd from;
        int years;
        Ymd to;
    } cases[] = {
        {"a common year follows", {1, 1, 2024}, 1, {12, 31, 2024}},
        {"a leap year follows", {3, 1, 2023}, 1, {3, 1, 2024}},
        {"back over a common year", {3, 1, 2024}, -1, {3, 2, 2023}},
        {"four years", {6, 15, 2020}, 4, {6, 15, 2024}},
        {"nothing", {6, 15, 2020}, 0, {6, 15, 2020}},
        {"over 1582", {6, 1, 1581}, 1, {5, 22, 1582}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        BtDate date(c.from.month, c.from.day, c.from.year);
        expectDate(date.addYears(c.years), c.to);
    }
}

TEST(BtDateTest, DayArithmeticAndComparison) {
    const BtDate leapDay(2, 29, 2024);
    expectDate(leapDay + 1, {3, 1, 2024});
    // 29 February is day 60 of the year, so 60 days back is the last day of the year before.
    expectDate(leapDay - 60, {12, 31, 2023});
    EXPECT_EQ(BtDate(1, 1, 2025) - BtDate(1, 1, 2024), 366);

    BtDate date = leapDay;
    // 365 days lead to 28 February 2025, since that year has no 29th; the 366th reaches 1 March.
    date += 366;
    expectDate(date, {3, 1, 2025});
    date -= 1;
    expectDate(date, {2, 28, 2025});
    // addWeeks changes the date itself, so the second call starts from 14 March and not from 28
    // February.
    expectDate(date.addWeeks(2), {3, 14, 2025});
    expectDate(date.addWeeks(-1), {3, 7, 2025});

    // The postfix forms return the old value: 7 March comes back while the date moves to the 8th.
    // The prefix decrement below returns the date after the change.
    expectDate(date++, {3, 7, 2025});
    expectDate(date, {3, 8, 2025});
    expectDate(date--, {3, 8, 2025});
    expectDate(--date, {3, 6, 2025});

    const BtDate earlier(12, 31, 2023);
    EXPECT_TRUE(earlier < leapDay);
    EXPECT_TRUE(earlier <= leapDay);
    EXPECT_TRUE(leapDay > earlier);
    EXPECT_TRUE(leapDay >= earlier);
    EXPECT_TRUE(leapDay != earlier);
    EXPECT_TRUE(leapDay == BtDate(2, 29, 2024));
    EXPECT_TRUE(leapDay <= BtDate(2, 29, 2024));
}

TEST(BtDateTest, SettingAndConstruction) {
    BtDate date;
    // set changes the date and also returns it, so both are checked.
    const BtDate copy = date.set(7, 4, 1776);
    expectDate(copy, {7, 4, 1776});
    expectDate(date, {7, 4, 1776});

    // Day 60 tells leap years from common ones: 29 February in 2024, 1 March in 2023.
    date.setDayOfYear(60, 2024);
    expectDate(date, {2, 29, 2024});
    date.setDayOfYear(60, 2023);
    expectDate(date, {3, 1, 2023});

    std::tm time{};
    // std::tm counts years from 1900 and months from 0, so 124 and 1 stand for February 2024.
    time.tm_year = 124;
    time.tm_mon = 1;
    time.tm_mday = 29;
    expectDate(BtDate(time), {2, 29, 2024});

    // Out-of-range fields are kept as given; the day number carries them on.
    const BtDate carried(14, 1, 2023);
    EXPECT_EQ(carried.month(), 14);
    // Month 14 of 2023 is two months past December, so it has the day number of February 2024. In
    // the same way 30 February 2023 is two days past the 28th, that is 2 March.
    EXPECT_EQ(carried.dayNumber(), BtDate(2, 1, 2024).dayNumber());
    EXPECT_EQ(BtDate(2, 30, 2023).dayNumber(), BtDate(3, 2, 2023).dayNumber());
}

TEST(BtDateTest, TodayIsTheLocalDate) {
    std::tm before{};
    std::tm after{};
    std::time_t now = std::time(nullptr);
    localtime_r(&now, &before);
    const BtDate today = BtDate::today();
    now = std::time(nullptr);
    localtime_r(&now, &after);
    // The clock is read before and after the call, because midnight may pass in between; either
    // date is then right.
    EXPECT_TRUE(today == BtDate(before) || today == BtDate(after));
}

TEST(BtDateTest, DaysAndWeeksOfTheYear) {
    const struct {
        const char* label;
        Ymd date;
        int dayOfYear;
        int weekOfYear;
    } cases[] = {
        {"1 January", {1, 1, 2023}, 1, 1},
        {"6 January", {1, 6, 2023}, 6, 1},
        {"7 January", {1, 7, 2023}, 7, 2},
        {"31 December of a leap year", {12, 31, 2024}, 366, 53},
        {"31 December of a common year", {12, 31, 2023}, 365, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const BtDate date(c.date.month, c.date.day, c.date.year);
        EXPECT_EQ(date.dayOfYear(), c.dayOfYear);
        EXPECT_EQ(date.weekOfYear(), c.weekOfYear);
    }
    EXPECT_EQ(BtDate::weeksInYear(2023), 53);
    EXPECT_EQ(BtDate::weeksInYear(2024), 53);
}

TEST(BtDateTest, WeeksOfTheMonthStartOnMonday) {
    const struct {
        const char* label;
        Ymd date;
        int week;
    } cases[] = {
        {"a month beginning on Monday: the 1st", {1, 1, 2024}, 1},
        {"its first Sunday", {1, 7, 2024}, 1},
        {"the Monday after", {1, 8, 2024}, 2},
        {"its last day, a Wednesday", {1, 31, 2024}, 5},
        {"a month beginning on Sunday: the 1st", {9, 1, 2024}, 1},
        {"its first Monday", {9, 2, 2024}, 2},
        {"October 1582: Friday the 15th", {10, 15, 1582}, 1},
        {"October 1582: Monday the 18th", {10, 18, 1582}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BtDate(c.date.month, c.date.day, c.date.year).weekOfMonth(), c.week);
    }
}

TEST(BtDateTest, YearsSinceCountsWholeYears) {
    const BtDate birth(5, 1, 2000);
    // The birthday on 1 May has not come round by 1 March, so the difference of 24 calendar years
    // counts as 23. The day itself completes the year.
    EXPECT_EQ(BtDate(3, 1, 2024).yearsSince(birth), 23);
    EXPECT_EQ(BtDate(5, 1, 2024).yearsSince(birth), 24);
    EXPECT_EQ(BtDate(4, 30, 2024).yearsSince(birth), 23);
    EXPECT_EQ(birth.yearsSince(birth), 0);
}

TEST(BtDateTest, PartsOfTheDate) {
    const BtDate date(7, 4, 1976);
    EXPECT_EQ(date.part(0), 4);
    EXPECT_EQ(date.part(1), 7);
    EXPECT_EQ(date.part(2), 1868);
    // An index outside 0 to 2 gives -1 instead of a part.
    EXPECT_EQ(date.part(3), -1);
    EXPECT_EQ(date.part(-1), -1);
}

TEST(BtDateTest, DaylightSavingRunsFromTheFirstSundayOfAprilToTheLastOfOctober) {
    const struct {
        int year;
        Ymd start;
        Ymd end;
    } cases[] = {
        {2006, {4, 2, 2006}, {10, 29, 2006}},
        {2024, {4, 7, 2024}, {10, 27, 2024}},
        {2023, {4, 2, 2023}, {10, 29, 2023}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const BtDate start = BtDate::daylightSavingStart(c.year);
        const BtDate end = BtDate::daylightSavingEnd(c.year);
        expectDate(start, c.start);
        expectDate(end, c.end);
        // The first and last day both belong to the period; the days just outside them do not.
        EXPECT_TRUE(start.isDaylightSavingTime());
        EXPECT_TRUE(end.isDaylightSavingTime());
        EXPECT_FALSE((start - 1).isDaylightSavingTime());
        EXPECT_FALSE((end + 1).isDaylightSavingTime());
    }
}

TEST(BtDateTest, MoonPhaseStepsThroughEightPhasesInALunarMonth) {
    BtDate date(1, 1, 2024);
    std::set<int> seen;
    // Taken from the starting day, so the first pass through the loop compares the phase with
    // itself.
    int previous = date.moonPhase();
    // Thirty days cover a lunar month of about 29.5 days, so each phase must turn up. The date
    // moves on together with the counter.
    for (int day = 0; day < 30; ++day, ++date) {
        const int phase = date.moonPhase();
        ASSERT_GE(phase, 0);
        ASSERT_LE(phase, 7);
        // From one day to the next the phase stays or advances by one, and the remainder lets 7 be
        // followed by 0.
        ASSERT_TRUE(phase == previous || phase == (previous + 1) % 8) << day;
        previous = phase;
        seen.insert(phase);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(BtDateTest, DayNumbersBeforeTheFirstDayStayInRange) {
    // In C++ the remainder of a negative number is negative or zero, so a weekday or moon phase
    // taken straight from such a day number could fall below its range. -400000 lies over a
    // thousand years before day 1.
    for (long n : {0L, -1L, -6L, -1000L, -400000L}) {
        SCOPED_TRACE(n);
        BtDate date;
        date.setDayNumber(n);
        // The number is kept as given, even though it lies before the first day of year 1.
        EXPECT_EQ(date.dayNumber(), n);
        EXPECT_GE(date.dayOfWeek(), 1);
        EXPECT_LE(date.dayOfWeek(), 7);
        EXPECT_GE(date.month(), 1);
        EXPECT_LE(date.month(), 12);
        EXPECT_GE(date.moonPhase(), 0);
        EXPECT_LE(date.moonPhase(), 7);
    }
}

} // namespace
