// The test support's `must`: a store call that fails where the test expected
// success fails that one case and lets the program go on with the next.

#include "support/test_env.h"

#include <QtTest>

using namespace tervox;
using namespace tervox::test;

class TestMust : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failedCallFailsTheCaseOnly()
    {
        QEXPECT_FAIL("", "the failed call is this case's failure", Continue);
        const int value = must(Result<int>(Failure{QStringLiteral("disk full")}));
        QCOMPARE(value, 0);
        QEXPECT_FAIL("", "the failed call is this case's failure", Continue);
        must(Result<>(Failure{QStringLiteral("disk full")}));
    }
    void theNextCaseStillRuns() { QCOMPARE(must(Result<int>(7)), 7); }
};

QTEST_GUILESS_MAIN(TestMust)
#include "test_must.moc"
