// The statements of every version of the schema. Once a version has been
// released its statements never change: a new version adds a migration.
#include "history/schema.h"

namespace history::schema {

namespace {

// Times are milliseconds since 1970-01-01 UTC; the check of every column is
// history/rowcheck.h's, applied to each row read.
constexpr const char* kVersion1[] = {
    // One run of the program.
    R"(CREATE TABLE sessions (
    id INTEGER PRIMARY KEY,
    started INTEGER NOT NULL,
    program TEXT NOT NULL))",
    R"(CREATE TABLE shots (
    id INTEGER PRIMARY KEY,
    time INTEGER NOT NULL,
    session INTEGER NOT NULL REFERENCES sessions (id),
    simulator INTEGER NOT NULL,
    true_range REAL NOT NULL,
    wind_speed REAL NOT NULL,
    wind_direction REAL NOT NULL,
    picture TEXT NOT NULL,
    zero_range INTEGER NOT NULL,
    elevation INTEGER NOT NULL,
    windage INTEGER NOT NULL,
    target_x INTEGER NOT NULL,
    target_y INTEGER NOT NULL,
    impact_dx INTEGER NOT NULL,
    impact_dy INTEGER NOT NULL,
    hit INTEGER NOT NULL,
    dial_range INTEGER NOT NULL,
    dial_dy INTEGER NOT NULL,
    estimate INTEGER,
    solution_elevation INTEGER NOT NULL,
    solution_windage INTEGER NOT NULL,
    correction_elevation INTEGER NOT NULL,
    correction_windage INTEGER NOT NULL))",
    "CREATE INDEX shots_by_time ON shots (time)",
};

// Version 2: the course runs, each problem's result linked to its shot.
constexpr const char* kToVersion2[] = {
    R"(CREATE TABLE course_runs (
    id INTEGER PRIMARY KEY,
    session INTEGER NOT NULL REFERENCES sessions (id),
    simulator INTEGER NOT NULL,
    course_name TEXT NOT NULL,
    course_code TEXT,
    problems INTEGER NOT NULL,
    started INTEGER NOT NULL,
    ended INTEGER,
    outcome TEXT))",
    R"(CREATE TABLE course_problems (
    run INTEGER NOT NULL REFERENCES course_runs (id) ON DELETE CASCADE,
    problem INTEGER NOT NULL,
    true_range INTEGER NOT NULL,
    wind_speed INTEGER NOT NULL,
    wind_direction INTEGER NOT NULL,
    picture TEXT NOT NULL,
    time_limit INTEGER,
    estimate INTEGER,
    hit INTEGER NOT NULL,
    out_of_time INTEGER NOT NULL,
    impact_dx INTEGER,
    impact_dy INTEGER,
    time_taken INTEGER NOT NULL,
    shot INTEGER REFERENCES shots (id) ON DELETE SET NULL,
    PRIMARY KEY (run, problem)))",
    "CREATE INDEX course_problems_by_shot ON course_problems (shot)",
    "CREATE INDEX course_runs_by_start ON course_runs (started)",
};

// Version 3: the third verdict, a hit on the hostage (a shot or a problem
// with it has hit 0), and the wind drill's call with its score: a shot's
// call and the drifts and clicks it was scored by, a problem's call with
// its drift error and whether the value was called right. A row of an
// earlier version holds no hostage hit and no call.
constexpr const char* kToVersion3[] = {
    "ALTER TABLE shots ADD COLUMN hostage_hit INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE shots ADD COLUMN wind_call_speed INTEGER",
    "ALTER TABLE shots ADD COLUMN wind_call_clock INTEGER",
    "ALTER TABLE shots ADD COLUMN wind_call_drift INTEGER",
    "ALTER TABLE shots ADD COLUMN wind_drift INTEGER",
    "ALTER TABLE shots ADD COLUMN wind_call_clicks INTEGER",
    "ALTER TABLE course_problems ADD COLUMN hostage_hit INTEGER NOT NULL DEFAULT 0",
    "ALTER TABLE course_problems ADD COLUMN wind_call_speed INTEGER",
    "ALTER TABLE course_problems ADD COLUMN wind_call_clock INTEGER",
    "ALTER TABLE course_problems ADD COLUMN wind_call_drift_error INTEGER",
    "ALTER TABLE course_problems ADD COLUMN wind_call_value_right INTEGER",
};

// Version 4: the shooters, and who fired each shot and shot each run. A
// shooter's name is kept as typed (trimmed) and, unique, as the key it folds
// to (history/shooters.h), which the program computes: no collation of the
// database's decides who is who. The rows of an older file are given the
// history's first shooter as it migrates (opening.cpp binds the name); the
// program never writes a shot or a run without its shooter.
constexpr const char* kToVersion4[] = {
    R"(CREATE TABLE shooters (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    folded TEXT NOT NULL UNIQUE,
    added INTEGER NOT NULL))",
    "ALTER TABLE shots ADD COLUMN shooter INTEGER REFERENCES shooters (id)",
    "ALTER TABLE course_runs ADD COLUMN shooter INTEGER REFERENCES shooters (id)",
    "CREATE INDEX shots_by_shooter ON shots (shooter, time)",
    "CREATE INDEX course_runs_by_shooter ON course_runs (shooter, started)",
};

}  // namespace

std::span<const char* const> version1() { return kVersion1; }

std::string onServer(std::string_view statement) {
    static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
        {"INTEGER", "BIGINT"}, {"REAL", "DOUBLE PRECISION"}};
    const auto isWordCharacter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    std::string out;
    std::size_t i = 0;
    while (i < statement.size()) {
        bool mapped = false;
        if (i == 0 || !isWordCharacter(statement[i - 1])) {
            for (const auto& [file, server] : kTypes) {
                const std::size_t end = i + file.size();
                if (statement.substr(i, file.size()) == file &&
                    (end == statement.size() || !isWordCharacter(statement[end]))) {
                    out += server;
                    i = end;
                    mapped = true;
                    break;
                }
            }
        }
        if (!mapped) out += statement[i++];
    }
    return out;
}

std::span<const char* const> migrationFrom(int version) {
    switch (version) {
    case 1: return kToVersion2;
    case 2: return kToVersion3;
    case 3: return kToVersion4;
    default: return {};
    }
}

}  // namespace history::schema
