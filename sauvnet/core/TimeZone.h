#pragma once

#include <QString>

namespace sauvnet {

// The platform's zone record, as the offset computation needs it. Biases in minutes,
// UTC minus local time.
struct TimeZoneRecord {
    int bias = 0;
    int standardBias = 0;
    int daylightBias = 0;
    int currentRange = 0; // 0 no DST, 1 standard, 2 daylight, -1 failure
};

class CTimeZone {
public:
    CTimeZone(); // reads the platform (Refresh)
    explicit CTimeZone(const TimeZoneRecord& record);
    void Refresh();
    int Bias() const;
    QString Offset() const; // "+0100", "" on failure
    int OffsetT() const;    // whole hours
private:
    TimeZoneRecord m_record;
};

} // namespace sauvnet
