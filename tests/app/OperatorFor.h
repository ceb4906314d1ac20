#pragma once
// The operator's settings for one test, given back afterwards.
#include "media/Operator.h"

namespace cpq::test {

struct OperatorFor {
    OperatorSettings kept = Operator();
    explicit OperatorFor(const OperatorSettings& settings) { OperatorForChange() = settings; }
    ~OperatorFor() { OperatorForChange() = kept; }
    OperatorFor(const OperatorFor&) = delete;
    OperatorFor& operator=(const OperatorFor&) = delete;
};

} // namespace cpq::test
