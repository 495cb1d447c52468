// tervox-cli batch: many commands in one process, one a line, over one
// connection to the database (the file checked once), each printing what it
// prints alone; with --json one JSON line per command with its status.

#include "cli_command.h"
#include "cli_parser.h"
#include "common/shell_words.h"
#include "common/text_input.h"
#include "store/con_class.h"
#include "store/transaction.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace tervox::cli {
namespace {

// A script is text a person or a program wrote; 64 MB is far beyond one.
constexpr qint64 kMaxScriptBytes = 64LL * 1024 * 1024;

// Reads the script from the named file, or from standard input when the argument is missing or
// "-". In both cases the text is decoded under kMaxScriptBytes, and any input error is prefixed
// with the source name.
QString scriptText(const QString& source)
{
    TextInput input;
    if (source.isEmpty() || source == QStringLiteral("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            throw UsageError(QStringLiteral("the standard input cannot be read"));
        // One byte more than the limit is read, so a longer input still exceeds the limit given to
        // decodeText instead of being cut exactly at it.
        input = decodeText(in.read(kMaxScriptBytes + 1), kMaxScriptBytes);
    } else {
        input = readTextFile(source, kMaxScriptBytes);
    }
    if (!input.ok()) throw UsageError(source + QStringLiteral(": ") + input.error);
    return input.text;
}

// The command's words for the parser: a leading program name, as in a
// script of shell lines, is left out; --json goes to every command of a
// --json batch.
QStringList commandWords(const Context& ctx, QStringList words)
{
    // Example: "/usr/bin/tervox-cli project list" becomes "project list", while a first word such
    // as "mytervox-cli" (no slash) stays.
    if (!words.isEmpty() && (words.first() == QStringLiteral("tervox-cli") ||
                             words.first().endsWith(QStringLiteral("/tervox-cli"))))
        words.removeFirst();
    // --json is added only when the line lacks it, so the parser never sees it twice from this
    // step.
    if (ctx.json && !words.contains(QStringLiteral("--json")))
        words.prepend(QStringLiteral("--json"));
    return words;
}

// The command's JSON output as a value: the object or array it printed, else
// its text (a help text).
QJsonValue outputValue(const QString& text)
{
    // Output that is one JSON object or array is embedded as that value. Any other output, such as
    // a help text, goes in as a string, and no output at all becomes null.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError)
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

int runBatch(Context& ctx)
{
    // A line naming batch reaches this check through dispatchIn with the same session, whose
    // inBatch flag is already set, so nesting fails.
    if (ctx.session->inBatch) throw UsageError(QStringLiteral("a batch runs no other batch"));
    const SplitScript script = splitScript(scriptText(ctx.positional(0)));
    if (!script.ok()) throw UsageError(script.error);
    const bool stopOnError = ctx.isSet(QStringLiteral("stop-on-error"));
    const bool whole = ctx.isSet(QStringLiteral("transaction"));

    ctx.session->inBatch = true;
    std::shared_ptr<ConClass> con;
    std::optional<ScopedTransaction> transaction;
    // With --transaction, the connection is opened and the transaction begun before any line runs.
    // inTransaction then makes dispatchIn refuse commands that use connections of their own.
    if (whole) {
        con = openDatabase(ctx);
        transaction.emplace(con->cn());
        checkDatabase(transaction->begin());
        ctx.session->inTransaction = true;
    }
    int status = kExitOk;
    for (const ScriptLine& line : script.commands) {
        // Each line writes into its own buffers. Its output can then be wrapped as one JSON value
        // or passed through whole, and its error text kept apart from the failure message.
        QString printed;
        QTextStream out(&printed);
        QString told;
        QTextStream err(&told);
        // runReportingFailure turns what the command threw into a status and message, so a failing
        // line yields a result here instead of ending the loop by itself.
        const Failure failure = runReportingFailure(
            [&] { return dispatchIn(ctx.session, commandWords(ctx, line.words), out, err); });
        out.flush();
        err.flush();
        if (ctx.json) {
            QJsonObject result{{QStringLiteral("line"), line.line},
                               {QStringLiteral("status"), failure.status}};
            if (failure.message.isEmpty())
                result.insert(QStringLiteral("output"), outputValue(printed));
            else
                result.insert(QStringLiteral("error"),
                              failure.json().value(QStringLiteral("error")));
            ctx.printJson(result);
        } else {
            ctx.out << printed;
        }
        ctx.out.flush();
        if (!told.isEmpty()) ctx.err << told;
        if (!failure.message.isEmpty() && !ctx.json)
            ctx.err << "tervox-cli: line " << line.line << ": " << failure.message << "\n";
        ctx.err.flush();
        // The batch's status is the first failure's, and later failures leave it unchanged.
        // Example: lines returning 0, 2 and then 1 give 2.
        if (failure.status != kExitOk && status == kExitOk) status = failure.status;
        // A --transaction batch stops at its first failure even without --stop-on-error, since
        // everything will be rolled back anyway.
        if (failure.status != kExitOk && (stopOnError || whole)) break;
    }
    // inTransaction is cleared before committing or rolling back. The commit happens only when
    // every line run succeeded; otherwise the successful lines are undone too.
    if (transaction) {
        ctx.session->inTransaction = false;
        if (status == kExitOk) {
            checkDatabase(transaction->commit());
        } else {
            transaction->rollback();
            ctx.err << "tervox-cli: --transaction: a command failed, so nothing of the batch was "
                       "stored\n";
        }
    }
    ctx.session->inBatch = false;
    return status;
}

} // namespace

TERVOX_CLI_COMMAND({
    .name = QStringLiteral("batch"),
    .summary = QStringLiteral("run the commands of FILE (or the standard input), one a line, in "
                              "one process over one connection"),
    .options =
        {
            {QStringLiteral("stop-on-error"),
             {},
             QStringLiteral("stop at the first command that fails (else go on with the next)")},
            {QStringLiteral("transaction"),
             {},
             QStringLiteral("run the whole file as one transaction: all of it is stored, or "
                            "nothing when a command fails (it stops there)")},
        },
    .positionals = {{QStringLiteral("FILE|-"),
                     QStringLiteral("the script: one command a line as after tervox-cli, quoted "
                                    "as in a shell; - or none for the standard input"),
                     true}},
    .run = runBatch,
    .details = QStringLiteral(
        "Words are quoted as in a POSIX shell ('...', \"...\", backslashes; a # word starts a\n"
        "comment), without variables, globbing or pipes; a line may begin with tervox-cli.\n"
        "--data-dir and --database go with batch, not with its lines. Each command prints what\n"
        "it prints alone and a failure \"tervox-cli: line N: message\" on stderr; with --json\n"
        "each prints one line {\"line\":N,\"status\":S,\"output\":...} or, failed,\n"
        "{\"line\":N,\"status\":S,\"error\":{\"kind\":...,\"message\":...}}. The exit status is\n"
        "the first failed command's, else 0. backup, restore, migrate and recover use\n"
        "connections of their own and do not run in a --transaction batch."),
    .example = QStringLiteral("printf '%s\\n' 'project add --id INV-03 --name \"Web Shop\" --start "
                              "2026-03-02 --end 2026-03-27' \\\\\n"
                              "  'use-case add --project \"Web Shop\" --module Shop --name "
                              "\"Pay order\" --complexity Average --actors 1,0,1' \\\\\n"
                              "  'productivity --project \"Web Shop\" 2' > shop.txt\n"
                              "tervox-cli --json batch --transaction shop.txt"),
});

} // namespace tervox::cli
