#include "platform/firebird/Catalog.h"

#include "platform/firebird/FbApi.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

namespace platform::firebird {

using namespace detail;
using platform::dataset::Value;

namespace {

std::string textOf(const Value& v)
{
    if (auto s = std::get_if<std::string>(&v))
        return *s;
    return {};
}

int64_t intOf(const Value& v)
{
    if (auto i = std::get_if<int64_t>(&v))
        return *i;
    return 0;
}

// Names longer than the catalogue allows cannot exist; no need to ask.
bool plausible(std::string_view name) { return !name.empty() && name.size() <= 63; }

std::optional<std::string> lookup(Transaction& tx, const char* sql, std::vector<std::string> args)
{
    Query q(tx, sql);
    for (size_t i = 0; i < args.size(); ++i)
        q.set(static_cast<int>(i), upper(args[i]));
    Value v = q.scalar();
    if (std::holds_alternative<std::monostate>(v))
        return std::nullopt;
    return textOf(v);
}

std::string typeName(int type, int subType, int scale)
{
    switch (type) {
    case 7: return scale < 0 ? (subType == 2 ? "DECIMAL" : "NUMERIC") : "SMALLINT";
    case 8: return scale < 0 ? (subType == 2 ? "DECIMAL" : "NUMERIC") : "INTEGER";
    case 16: return scale < 0 ? (subType == 2 ? "DECIMAL" : "NUMERIC") : "BIGINT";
    case 10: return "FLOAT";
    case 27: return "DOUBLE PRECISION";
    case 12: return "DATE";
    case 13: return "TIME";
    case 35: return "TIMESTAMP";
    case 14: return "CHAR";
    case 37: return "VARCHAR";
    case 23: return "BOOLEAN";
    case 261: return subType == 1 ? "BLOB SUB_TYPE TEXT" : "BLOB SUB_TYPE BINARY";
    default: return "TYPE " + std::to_string(type);
    }
}

// RDB$FIELDS type codes to the message type codes of the API.
unsigned sqlTypeOf(int type)
{
    switch (type) {
    case 7: return SQL_SHORT;
    case 8: return SQL_LONG;
    case 16: return SQL_INT64;
    case 10: return SQL_FLOAT;
    case 27: return SQL_DOUBLE;
    case 12: return SQL_TYPE_DATE;
    case 13: return SQL_TYPE_TIME;
    case 35: return SQL_TIMESTAMP;
    case 14: return SQL_TEXT;
    case 37: return SQL_VARYING;
    case 23: return SQL_BOOLEAN;
    case 261: return SQL_BLOB;
    default: return 0;
    }
}

} // namespace

std::optional<std::string> findTable(Transaction& tx, std::string_view table, bool includeSystem)
{
    if (!plausible(table))
        return std::nullopt;
    return lookup(tx,
                  includeSystem ? "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                  "WHERE UPPER(TRIM(RDB$RELATION_NAME)) = ?"
                                : "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                  "WHERE UPPER(TRIM(RDB$RELATION_NAME)) = ? AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                  {std::string(table)});
}

std::optional<std::string> findColumn(Transaction& tx, std::string_view table, std::string_view column,
                                      bool includeSystem)
{
    if (!plausible(table) || !plausible(column))
        return std::nullopt;
    return lookup(tx,
                  includeSystem
                      ? "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                        "WHERE UPPER(TRIM(RF.RDB$RELATION_NAME)) = ? AND UPPER(TRIM(RF.RDB$FIELD_NAME)) = ?"
                      : "SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                        "WHERE UPPER(TRIM(RF.RDB$RELATION_NAME)) = ? AND UPPER(TRIM(RF.RDB$FIELD_NAME)) = ? "
                        "AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0",
                  {std::string(table), std::string(column)});
}

std::optional<std::string> findGenerator(Transaction& tx, std::string_view generator, bool includeSystem)
{
    if (!plausible(generator))
        return std::nullopt;
    return lookup(tx,
                  includeSystem ? "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                  "WHERE UPPER(TRIM(RDB$GENERATOR_NAME)) = ?"
                                : "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                  "WHERE UPPER(TRIM(RDB$GENERATOR_NAME)) = ? AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
                  {std::string(generator)});
}

bool tableExists(Transaction& tx, std::string_view table, bool includeSystem)
{
    return findTable(tx, table, includeSystem).has_value();
}

bool columnExists(Transaction& tx, std::string_view table, std::string_view column, bool includeSystem)
{
    return findColumn(tx, table, column, includeSystem).has_value();
}

bool generatorExists(Transaction& tx, std::string_view generator, bool includeSystem)
{
    return findGenerator(tx, generator, includeSystem).has_value();
}

std::vector<ColumnInfo> tableColumns(Transaction& tx, std::string_view table, bool includeSystem)
{
    std::vector<ColumnInfo> out;
    auto name = findTable(tx, table, includeSystem);
    if (!name)
        return out;
    Query q(tx,
            "SELECT TRIM(RF.RDB$FIELD_NAME), TRIM(RF.RDB$FIELD_SOURCE), F.RDB$FIELD_TYPE, "
            "COALESCE(F.RDB$FIELD_SUB_TYPE, 0), COALESCE(F.RDB$FIELD_SCALE, 0), "
            "COALESCE(F.RDB$CHARACTER_LENGTH, 0), COALESCE(F.RDB$FIELD_PRECISION, 0), "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = :RELATION ORDER BY RF.RDB$FIELD_POSITION");
    q.set("RELATION", *name);
    auto ds = q.open();
    const MoneyColumns& money = tx.attachment().moneyColumns();
    for (int r = 0; r < ds.rawRowCount(); ++r) {
        const auto& row = ds.rawRow(r);
        ColumnInfo c;
        c.name = textOf(row[0]);
        c.position = r;
        c.domain = textOf(row[1]);
        int type = static_cast<int>(intOf(row[2]));
        int subType = static_cast<int>(intOf(row[3]));
        c.scale = -static_cast<int>(intOf(row[4]));
        c.length = static_cast<int>(intOf(row[5]));
        c.precision = static_cast<int>(intOf(row[6]));
        c.nullable = intOf(row[7]) == 0;
        c.typeName = typeName(type, subType, -c.scale);
        unsigned sqlType = sqlTypeOf(type);
        bool numeric = sqlType == SQL_SHORT || sqlType == SQL_LONG || sqlType == SQL_INT64 ||
                       sqlType == SQL_FLOAT || sqlType == SQL_DOUBLE;
        bool isMoney = numeric && (c.domain.rfind("D_MONEY", 0) == 0 || money.count(upper(c.name)) > 0 ||
                                   money.count(upper(*name + "." + c.name)) > 0);
        c.kind = kindForType(sqlType, -c.scale, subType, isMoney);
        out.push_back(std::move(c));
    }
    return out;
}

int64_t generatorValue(Transaction& tx, std::string_view generator, int64_t increment)
{
    auto name = findGenerator(tx, generator);
    if (!name)
        throw FirebirdError("generator " + std::string(generator) + " not found");
    Query q(tx, "SELECT GEN_ID(" + quoteIdentifier(*name) + ", " + std::to_string(increment) + ") FROM RDB$DATABASE");
    return intOf(q.scalar());
}

std::string quoteIdentifier(std::string_view name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace platform::firebird
