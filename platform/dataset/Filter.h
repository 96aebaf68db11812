// Filter expressions of in-memory tables, as the screens write them:
//   CAMPO = 'texto'   (DATA >= 46000) and (DATA <= 46030)   NOME Like '%SILVA%' or ID <> -1
// Comparisons = <> < <= > >=, Like with % (any run) and _ (one character),
// and / or / not, parentheses, quoted texts ('' for a quote inside), numbers,
// and day serials (days from 30/12/1899) against date fields. Keywords are
// case-insensitive, field names too; text comparisons are case-sensitive.
// A comparison with a NULL value is unknown (three-valued logic): such a row
// is left out, also under "not".
#pragma once
#include "platform/dataset/Dataset.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform::dataset {

class FilterExpression {
public:
    // Parses `text` against the fields; throws DatasetError naming the
    // unknown field or the position (1-based) of the fault.
    static std::shared_ptr<const FilterExpression> compile(std::string_view text,
                                                           const std::vector<FieldDef>& fields);
    bool matches(const std::vector<Value>& row) const;
    // The fields the expression reads.
    const std::vector<int>& fields() const { return fields_; }

    struct Node;
    explicit FilterExpression(std::unique_ptr<Node> root);
    ~FilterExpression();

private:
    std::unique_ptr<Node> root_;
    std::vector<int> fields_;
};

// SQL-style Like on UTF-8 texts: % any run, _ one character; case-sensitive.
bool likeMatch(std::string_view text, std::string_view pattern);

} // namespace platform::dataset
