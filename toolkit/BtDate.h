// BtDate: a calendar date with a day number running on across the 1582 change of calendar.
#pragma once

#include <ctime>

/// A date in the Julian calendar up to 4 October 1582 and in the Gregorian calendar from
/// 15 October 1582 on, with a continuous day number: day 1 is 1 January of year 1, 4 October
/// 1582 is day 577737 and 15 October 1582 day 577738 (the astronomical Julian Day Number minus
/// 1721423). Month, day and year always agree with the day number, except after `set` of a date
/// that `isValid` rejects, which keeps the fields as given.
///
/// October 1582 has 21 days (1 to 4 and 15 to 31) and 1582 has 355. The ten days 5 to 14 October
/// 1582 do not exist; reckoned in the Julian calendar they get the day numbers of 15 to 24
/// October. Day numbers below 1 give no meaningful date.
class BtDate {
public:
    /// The daylight-saving rule: from the first Sunday of April to the last Sunday of October.
    static const int dstStartMonth;
    static const int dstStartWeekday;
    static const int dstEndMonth;
    static const int dstEndWeekday;

    /// 1 January of year 1, day number 1.
    BtDate();
    /// The given date, as `set`.
    BtDate(int month, int day, int year);
    /// The date of a broken-down time (tm_mon + 1, tm_mday, tm_year + 1900).
    explicit BtDate(const std::tm& time);

    /// The local date now.
    static BtDate today();

    /// Sets this date without validation and returns a copy of it. A month outside 1..12 is
    /// carried into the year and a day beyond its month into the months after it when the day
    /// number is computed.
    BtDate set(int month, int day, int year);
    /// The date of day number n.
    void setDayNumber(long n);
    /// Day d of the year: the day number of 31 December of year - 1, plus d.
    void setDayOfYear(int d, int year);
    /// The day number of the date, computed as `set` does.
    static long computeDayNumber(int month, int day, int year);

    int month() const { return mon; }
    int day() const { return mday; }
    int year() const { return yr; }
    long dayNumber() const { return dayNum; }
    /// This day number minus the other's.
    long operator-(const BtDate& other) const { return dayNum - other.dayNum; }

    bool operator==(const BtDate& other) const { return dayNum == other.dayNum; }
    bool operator!=(const BtDate& other) const { return dayNum != other.dayNum; }
    bool operator<(const BtDate& other) const { return dayNum < other.dayNum; }
    bool operator<=(const BtDate& other) const { return dayNum <= other.dayNum; }
    bool operator>(const BtDate& other) const { return dayNum > other.dayNum; }
    bool operator>=(const BtDate& other) const { return dayNum >= other.dayNum; }

    /// Month 1..12, year 1 and up, and a day that exists in that month of that year.
    static bool isValid(int month, int day, int year);
    bool isValid() const { return isValid(mon, mday, yr); }
    /// The month's length: 29 for February of a leap year, 21 for October 1582; 0 for a month
    /// outside 1..12.
    static int daysInMonth(int month, int year);
    /// 365 or 366; 355 for 1582.
    static int daysInYear(int year);
    /// Every fourth year up to 1581; from 1582 on every fourth year except the years divisible by
    /// 100 and not by 400.
    static bool isLeapYear(int year);

    /// 1 for 1 January.
    int dayOfYear() const;
    /// dayOfYear / 7 + 1: days 1 to 6 are week 1, day 7 starts week 2.
    int weekOfYear() const;
    /// weekOfYear of 31 December: 53, and 51 for 1582.
    static int weeksInYear(int year);
    /// 1 Monday to 7 Sunday.
    int dayOfWeek() const;
    /// The week of the month, weeks starting on Monday; the partial first week is week 1.
    int weekOfMonth() const;
    /// The whole years from the other date to this one: this year minus the other's, minus 1 when
    /// this date's (month, day) lies before the other's.
    int yearsSince(const BtDate& other) const;
    /// 0 gives the day, 1 the month, 2 the year minus 108; any other value -1.
    int part(int which) const;

    BtDate operator+(long days) const;
    BtDate operator-(long days) const;
    BtDate& operator+=(long days);
    BtDate& operator-=(long days);
    /// Moves the date by 7 x weeks days.
    BtDate& addWeeks(long weeks);
    BtDate& operator++();
    BtDate operator++(int);
    BtDate& operator--();
    BtDate operator--(int);

    /// n > 0 adds the lengths of the n years after the date's year, n < 0 subtracts the lengths of
    /// the |n| years before it: 1 January 2024 plus one year is 31 December 2024, 1 March 2023 plus
    /// one year is 1 March 2024.
    BtDate& addYears(int n);
    /// Moves the month by n, carrying whole years. A day beyond the new month's length L by k days
    /// gives day k of the following month for n >= 0, and day L - k of the new month for n < 0:
    /// 31 January 2023 plus one month is 3 March 2023, 31 March 2023 minus one is 25 February.
    /// October 1582 counts 31 days here; landing on a dropped day gives the day of its day number
    /// (10 September 1582 plus one month is 20 October 1582).
    BtDate& addMonths(int n);

    /// The first Sunday of April of the year.
    static BtDate daylightSavingStart(int year);
    /// The last Sunday of October of the year.
    static BtDate daylightSavingEnd(int year);
    /// Whether the date lies between the two, both included.
    bool isDaylightSavingTime() const;
    /// An index 0..7 that advances by one every 35780 / 9693 days, an eighth of a lunar month.
    int moonPhase() const;

    /// Easter Sunday of the year: by the Gregorian rule from 1583 on, by the Julian rule (as a
    /// Julian calendar date) before.
    static BtDate easter(int year);
    /// Easter Sunday of the date's year.
    BtDate easter() const { return easter(yr); }

private:
    int mon;
    int mday;
    int yr;
    long dayNum;
};
