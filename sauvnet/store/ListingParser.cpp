/*
 * Turns FTP folder listings into RemoteEntry values. MLSD lines are read as semicolon-separated
 * facts straight from the bytes, and LIST lines are tried in the Unix style and then in the DOS
 * style. ListingStream splits arriving pieces at LF and keeps a line cut between pieces in m_cut
 * until its end comes. It strips a trailing CR and appends each parsed entry, and finish() parses
 * what is left. Empty, "." and ".." names give no entry, and FeatOffersMlsd reads the FEAT reply
 * that decides which format to ask for.
 */
#include "store/ListingParser.h"

#include "core/Codec.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>

namespace sauvnet {

namespace {

// Lines are parsed as Latin-1 so that every byte maps to one character; the name is
// turned back into its bytes and decoded as Windows-1252.
QString nameFrom(const QString& latin1)
{
    return FromAnsi(latin1.toLatin1());
}

QDateTime utc(const QDate& date, const QTime& time)
{
    // Either part invalid gives an invalid QDateTime, which RemoteEntry keeps as "no time given":
    // a listed "Feb 30" ends up with no time.
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

int monthNumber(QStringView abbreviation)
{
    static constexpr const char16_t* kMonths[] = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                  u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
    // Only an exact three-letter abbreviation, case ignored, gives 1 to 12; anything else gives 0,
    // which parseUnix takes as "not a month column".
    if (abbreviation.size() != 3)
        return 0;
    for (int m = 0; m < 12; ++m)
        if (abbreviation.compare(QStringView(kMonths[m]), Qt::CaseInsensitive) == 0)
            return m + 1;
    return 0;
}

QDate yearlessDate(int month, int day, const QDate& today)
{
    // This year unless that date is invalid or lies past tomorrow: with today 2024-01-05, "Dec 20"
    // gives 2024-12-20, which is after 2024-01-06, so 2023-12-20. A Feb 29 that is invalid in both
    // years stays invalid.
    QDate date(today.year(), month, day);
    if (!date.isValid() || date > today.addDays(1))
        date = QDate(today.year() - 1, month, day);
    return date;
}

// A Unix listing line: the type letter and permissions, some columns (links, owner,
// group: any of them may be missing), then the size, "Mon DD HH:MM|YYYY", one blank and
// the name, which may hold blanks. Read by hand: a pattern with a lazy group cost more
// than everything else for long listings.
struct Token {
    QStringView text;
    qsizetype end = 0; // index just past the token in the line
};

// The time column must lie within the first 12 tokens; the name is cut from the line itself, so it
// does not need to fit.
constexpr int kMostColumns = 12;

struct Tokens {
    std::array<Token, kMostColumns> at;
    qsizetype size = 0;
};

Tokens tokens(QStringView line)
{
    Tokens found;
    qsizetype i = 0;
    // Each token keeps where it ends in the line, so the name can later be taken from the raw text
    // with its inner blanks.
    while (found.size < kMostColumns) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !line[i].isSpace())
            ++i;
        // Only blanks were left: the line is used up.
        if (start == i)
            break;
        found.at[std::size_t(found.size++)] = {line.sliced(start, i - start), i};
    }
    return found;
}

bool digits(QStringView text, qsizetype min, qsizetype max)
{
    return text.size() >= min && text.size() <= max
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The clock or year column: "HH:MM" (hour in one or two digits) or "YYYY".
bool clockOrYear(QStringView text)
{
    // "9:05" and "09:05" pass, "905" and "12:5" do not; a lone four-digit run is a year.
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return digits(text, 4, 4);
    return digits(text.first(colon), 1, 2) && digits(text.sliced(colon + 1), 2, 2);
}

std::optional<RemoteEntry> parseUnix(const QString& line, const QDate& today)
{
    static const QString kTypes = QStringLiteral("-dlbcps");
    const Tokens found = tokens(line);
    const auto& t = found.at;
    // The first column must start with a known type letter and hold at least 10 characters (type
    // plus nine permission marks); "total 12" fails here.
    if (found.size == 0 || t[0].text.size() < 10 || !kTypes.contains(t[0].text[0]))
        return std::nullopt;
    // Looks for the first place where size, month, day and clock-or-year follow one another, so
    // missing link, owner or group columns are tolerated. For "-rw-r--r-- 1 ftp ftp 1536 Mar 15
    // 00:30 a b.zip", k=1 fails on "ftp" as a month, and k=4 matches.
    for (std::size_t k = 1; qsizetype(k) + 3 < found.size; ++k) {
        if (!digits(t[k].text, 1, 20))
            continue;
        const int month = monthNumber(t[k + 1].text);
        if (month == 0 || !digits(t[k + 2].text, 1, 2) || !clockOrYear(t[k + 3].text))
            continue;
        // The name starts one past the clock's end, so exactly one blank is consumed and any
        // further leading blanks stay in the name; a line that ends at the clock has no name and
        // gives nullopt.
        const qsizetype nameStart = t[k + 3].end + 1;
        if (nameStart >= line.size() || !line[nameStart - 1].isSpace())
            return std::nullopt;
        RemoteEntry entry;
        const QChar type = t[0].text[0];
        entry.isDir = type == u'd';
        entry.size = t[k].text.toLongLong();
        QString name = line.mid(nameStart);
        // For a symbolic link, everything from the first " -> " on is dropped, leaving the link's
        // own name.
        if (type == u'l')
            name = name.section(QStringLiteral(" -> "), 0, 0);
        entry.name = nameFrom(name);
        const int day = t[k + 2].text.toInt();
        const QStringView clock = t[k + 3].text;
        const qsizetype colon = clock.indexOf(u':');
        // A year column gives midnight on that date; a clock column gives that time on
        // yearlessDate's guess.
        entry.lastWrite = colon < 0 ? utc(QDate(clock.toInt(), month, day), QTime(0, 0))
                                    : utc(yearlessDate(month, day, today),
                                          QTime(clock.first(colon).toInt(), clock.sliced(colon + 1).toInt()));
        return entry;
    }
    return std::nullopt;
}

std::optional<RemoteEntry> parseDos(const QString& line)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{2})-(\d{2})-(\d{2}|\d{4})\s+(\d{1,2}):(\d{2})\s*([AaPp][Mm])?\s+(<DIR>|\d+)\s+(.+)$)"));
    const auto m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    // Two-digit years pivot at 70: "05" gives 2005, "98" gives 1998.
    if (m.captured(3).size() == 2)
        year += year < 70 ? 2000 : 1900;
    int hour = m.captured(4).toInt();
    const QString half = m.captured(6).toUpper();
    if (!half.isEmpty())
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    RemoteEntry entry;
    entry.isDir = m.captured(7) == QLatin1String("<DIR>");
    entry.size = entry.isDir ? 0 : m.captured(7).toLongLong();
    entry.name = nameFrom(m.captured(8));
    entry.lastWrite =
        utc(QDate(year, m.captured(1).toInt(), m.captured(2).toInt()), QTime(hour, m.captured(5).toInt()));
    return entry;
}

bool namesNothing(const RemoteEntry& entry)
{
    return entry.name.isEmpty() || entry.name == QLatin1String(".") || entry.name == QLatin1String("..");
}

// Read as digits straight into a UTC time: parsing through a local time first consults
// the zone rules for every entry, which dominated long listings.
QDateTime mlsdTime(QByteArrayView value)
{
    // Needs at least YYYYMMDDHHMMSS, and anything after the 14th character (fractions of a second)
    // is ignored. A non-digit makes its field -1, which invalidates the result when it falls in
    // the month, the day or the time.
    if (value.size() < 14)
        return {};
    const auto field = [&value](qsizetype from, qsizetype length) {
        int n = 0;
        for (const char c : value.sliced(from, length)) {
            if (c < '0' || c > '9')
                return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    };
    return utc(QDate(field(0, 4), field(4, 2), field(6, 2)), QTime(field(8, 2), field(10, 2), field(12, 2)));
}

bool isKey(QByteArrayView key, QByteArrayView name)
{
    return key.compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

// Facts are read from the bytes in place: listings run to tens of thousands of lines.
std::optional<RemoteEntry> ParseMlsdLine(QByteArrayView line)
{
    // An MLSD line is "facts SP name": the first blank ends the facts, so the name may hold
    // blanks; a line with no blank gives nothing.
    const qsizetype space = line.indexOf(' ');
    if (space < 0)
        return std::nullopt;
    RemoteEntry entry;
    entry.name = FromAnsi(line.sliced(space + 1).toByteArray());
    QByteArrayView type;
    // Each "key=value" fact is looked at once. Keys are compared case-insensitively, unknown keys
    // are ignored, and a later duplicate overrides an earlier one.
    for (QByteArrayView facts = line.first(space); !facts.isEmpty();) {
        const qsizetype end = facts.indexOf(';');
        const QByteArrayView fact = end < 0 ? facts : facts.first(end);
        facts = end < 0 ? QByteArrayView() : facts.sliced(end + 1);
        const qsizetype equals = fact.indexOf('=');
        const QByteArrayView key = equals < 0 ? fact : fact.first(equals);
        const QByteArrayView value = equals < 0 ? QByteArrayView() : fact.sliced(equals + 1);
        if (isKey(key, "type"))
            type = value;
        else if (isKey(key, "size") || isKey(key, "sizd"))
            entry.size = value.toLongLong();
        else if (isKey(key, "modify"))
            entry.lastWrite = mlsdTime(value);
    }
    // In MLSD, cdir and pdir stand for the listed folder itself and its parent.
    if (isKey(type, "cdir") || isKey(type, "pdir") || namesNothing(entry))
        return std::nullopt;
    // Any other type, or none at all, counts as a file.
    entry.isDir = isKey(type, "dir");
    return entry;
}

std::optional<RemoteEntry> ParseListLine(QByteArrayView line, const QDate& today)
{
    const QString text = QString::fromLatin1(line.data(), line.size());
    std::optional<RemoteEntry> entry = parseUnix(text, today);
    if (!entry)
        entry = parseDos(text);
    if (entry && namesNothing(*entry))
        return std::nullopt;
    return entry;
}

QList<RemoteEntry> ParseListing(const QByteArray& text, bool mlsd, const QDate& today)
{
    ListingStream stream(mlsd, today);
    stream.feed(text);
    return stream.finish();
}

void ListingStream::parseLine(QByteArrayView line)
{
    // With CRLF line ends, feed() cuts at the LF and the CR is removed here.
    if (line.endsWith('\r'))
        line.chop(1);
    if (auto entry = m_mlsd ? ParseMlsdLine(line) : ParseListLine(line, m_today))
        m_entries.append(std::move(*entry));
}

void ListingStream::feed(QByteArrayView piece)
{
    m_bytes += piece.size();
    // Each complete line in the piece is parsed in place; when m_cut holds the start of a line
    // from earlier pieces, the first LF completes it. Pieces "ab" and "c\nd" parse "abc" and leave
    // "d" in m_cut.
    for (qsizetype end = piece.indexOf('\n'); end >= 0; end = piece.indexOf('\n')) {
        if (m_cut.isEmpty()) {
            parseLine(piece.first(end));
        } else {
            m_cut += piece.first(end);
            parseLine(m_cut);
            m_cut.clear();
        }
        piece = piece.sliced(end + 1);
    }
    // Whatever follows the last LF waits for the next piece or for finish().
    m_cut += piece;
}

QList<RemoteEntry> ListingStream::finish()
{
    // A listing whose last line has no LF still yields that line's entry.
    if (!m_cut.isEmpty())
        parseLine(m_cut);
    m_cut.clear();
    // Moves the entries out, so a second finish() returns an empty list.
    return std::move(m_entries);
}

bool FeatOffersMlsd(const QByteArray& featReply)
{
    for (const QByteArray& line : featReply.split('\n')) {
        const QByteArray feature = line.trimmed().toUpper();
        // FEAT lists its features on lines that begin with a blank; the reply's own code lines do
        // not, so a name on them is not counted.
        if (line.startsWith(' ') && (feature.startsWith("MLST") || feature.startsWith("MLSD")))
            return true;
    }
    return false;
}

} // namespace sauvnet
