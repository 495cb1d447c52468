#include "location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace tervox {

namespace {

const QString kSchemes[] = {QStringLiteral("postgresql://"), QStringLiteral("postgres://")};

QString decoded(const QString& part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString encoded(const QString& part)
{
    return QString::fromUtf8(QUrl::toPercentEncoding(part));
}

// The value of `--name VALUE` or `--name=VALUE` among the arguments.
QString optionValue(const QStringList& arguments, const QString& name)
{
    const QString flag = QStringLiteral("--") + name;
    QString value;
    // The loop runs to the end, so a later occurrence wins: with "--database a --database=b" the
    // value is "b". A bare flag as the last argument gives nothing.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == flag && i + 1 < arguments.size())
            value = arguments.at(i + 1);
        else if (a.startsWith(flag + u'='))
            value = a.mid(flag.size() + 1);
    }
    return value;
}

Failure badUrl(const QString& text, const QString& why)
{
    return {QStringLiteral("The database URL %1 cannot be used: %2. A team database is named "
                           "like postgresql://estimator@db.example/tervox or "
                           "postgresql:///tervox?host=/run/postgresql.")
                .arg(text, why)};
}

// libpq's URI: postgresql://[user[:password]@][host][:port][/dbname][?key=value&...]
// A port number from 1 to 65535; none for any other text.
std::optional<int> portOf(const QString& text)
{
    // toInt() fails on any text that is not a whole number, so "" and "54x" give none; "0" and
    // "70000" give none by range.
    bool whole = false;
    const int port = text.toInt(&whole);
    if (!whole || port < 1 || port > 65535) return std::nullopt;
    return port;
}

const QString kBadPort = QStringLiteral("the port must be a number from 1 to 65535");

// The settings after "?" (key=value&...): the connection's own ones, and any
// other libpq setting passed on as it is.
Result<> takeSettings(const QString& query, const QString& text, DatabaseLocation* l)
{
    // SkipEmptyParts lets "a=1&&b=2" and a trailing "&" through. A pair with no "=" or starting
    // with "=" is refused. Key and value are decoded only after splitting, so an encoded "&" or
    // "=" stays inside its value.
    for (const QString& pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq <= 0)
            return badUrl(
                text, QStringLiteral("\"%1\" is not a setting of the form key=value").arg(pair));
        const QString key = decoded(pair.left(eq));
        const QString value = decoded(pair.mid(eq + 1));
        if (key == QStringLiteral("host")) {
            l->host = value;
        } else if (key == QStringLiteral("dbname")) {
            l->database = value;
        } else if (key == QStringLiteral("user")) {
            l->user = value;
        } else if (key == QStringLiteral("password")) {
            l->password = value;
        } else if (key == QStringLiteral("port")) {
            const std::optional<int> port = portOf(value);
            if (!port) return badUrl(text, kBadPort);
            l->port = *port;
        } else {
            // Other keys must be letters, digits or underscores; their values are kept in order,
            // repeats included.
            for (const QChar c : key)
                if (!(c.isLetterOrNumber() || c == u'_'))
                    return badUrl(text, QStringLiteral("\"%1\" is not a setting name").arg(key));
            l->parameters.append({key, value});
        }
    }
    return {};
}

Result<DatabaseLocation> parseUrl(const QString& text, const QString& scheme)
{
    DatabaseLocation l;
    l.engine = Engine::PostgreSQL;
    // The scheme matched without regard to case, so it is cut off by its length rather than by its
    // text.
    QString rest = text.mid(scheme.size());
    QString query;
    if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        l.database = decoded(rest.mid(slash + 1));
        // The check runs after decoding, so an encoded %2F is refused as well.
        if (l.database.contains(u'/'))
            return badUrl(text, QStringLiteral("the database name holds a \"/\""));
    }
    // The last "@" ends the user part, so an earlier "@" stays in it: "a@b:p@h" gives user "a@b",
    // password "p" and host "h".
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(u':');
        l.user = decoded(colon < 0 ? userInfo : userInfo.left(colon));
        if (colon >= 0) l.password = decoded(userInfo.mid(colon + 1));
    }
    // A port after the last host; several hosts stay one text for libpq.
    const qsizetype colon = authority.lastIndexOf(u':');
    // A "]" after the colon means it lies inside a bracketed IPv6 address: in "[::1]" the tail
    // ":1]" holds "]", so no port is taken; in "[::1]:5432" the tail ":5432" gives port 5432 and
    // host "[::1]".
    if (colon >= 0 && !authority.mid(colon).contains(u']')) {
        const std::optional<int> port = portOf(authority.mid(colon + 1));
        if (!port) return badUrl(text, kBadPort);
        l.port = *port;
        authority.truncate(colon);
    }
    l.host = decoded(authority);
    if (const Result<> settings = takeSettings(query, text, &l); !settings)
        return settings.failure();
    return l;
}

} // namespace

QString DatabaseLocation::shown() const
{
    // A file is shown with the platform's separators; a server goes through text() on a copy with
    // the password cleared.
    if (!onServer()) return QDir::toNativeSeparators(filePath);
    DatabaseLocation without = *this;
    without.password.clear();
    return without.text();
}

QString DatabaseLocation::text() const
{
    if (!onServer()) return filePath;
    QString url = kSchemes[0];
    if (!user.isEmpty()) {
        url += encoded(user);
        if (!password.isEmpty()) url += u':' + encoded(password);
        url += u'@';
    }
    // Encoding turns commas into %2C; they are put back so that a list of hosts stays a list.
    QStringList query;
    // A socket folder cannot stand in the authority part.
    if (host.startsWith(u'/'))
        query << QStringLiteral("host=") + encoded(host);
    else
        url += encoded(host).replace(QStringLiteral("%2C"), QStringLiteral(","));
    // A port of -1 (unset) or 0 is left out, leaving it to libpq.
    if (port > 0) url += u':' + QString::number(port);
    // The "/" is always written, so an empty database name gives a URL ending in "/" before any
    // query.
    url += u'/' + encoded(database);
    for (const auto& [key, value] : parameters)
        query << key + u'=' + encoded(value);
    if (!query.isEmpty()) url += u'?' + query.join(u'&');
    return url;
}

Result<DatabaseLocation> parseLocation(const QString& given)
{
    const QString text = given.trimmed();
    // Whitespace around the text is dropped first, so a text of spaces counts as none.
    if (text.isEmpty())
        return Failure{QStringLiteral("No database was named: give a postgresql:// URL or the "
                                      "path of a database file.")};
    for (const QString& scheme : kSchemes)
        if (text.startsWith(scheme, Qt::CaseInsensitive)) return parseUrl(text, scheme);
    // sep > 0: a text that begins with "://" falls through to be taken as a file path.
    if (const qsizetype sep = text.indexOf(QStringLiteral("://")); sep > 0)
        return badUrl(text, QStringLiteral("Tervox works with PostgreSQL servers (URLs "
                                           "beginning with postgresql://) and database files"));
    return fileLocation(text);
}

DatabaseLocation fileLocation(const QString& path)
{
    DatabaseLocation l;
    // absoluteFilePath() resolves against the current directory without following links or asking
    // whether the file exists.
    l.filePath = QFileInfo(path).absoluteFilePath();
    return l;
}

QString resolveDataDir(const QStringList& arguments)
{
    const QString given = optionValue(arguments, QStringLiteral("data-dir"));
    // An empty value, as from "--data-dir=", falls through to the environment variable.
    if (!given.isEmpty()) return QDir(given).absolutePath();
    const QString env = qEnvironmentVariable("TERVOX_DATA_DIR");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

Result<DatabaseLocation> resolveLocation(const QStringList& arguments, const QString& dataDir)
{
    QString given = optionValue(arguments, kDatabaseOption);
    if (given.isEmpty()) given = qEnvironmentVariable(qPrintable(kDatabaseVariable));
    // A value of only spaces falls through to the default file; otherwise the untrimmed text goes
    // to parseLocation(), which trims it itself.
    if (!given.trimmed().isEmpty()) return parseLocation(given);
    return fileLocation(QDir(dataDir).filePath(kDatabaseFileName));
}

} // namespace tervox
