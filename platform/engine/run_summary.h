// What a headless run reports when it ends: one JSON object, printed by main on the last line
// of standard output. Modules and scenes add their own keys to the running world's summary.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

class RunSummary {
public:
    /// The running world's summary (a scratch one, with an error line, when none runs).
    static RunSummary& Current();

    /// Sets a key now.
    void Set(const std::string& key, nlohmann::json value) { values[key] = std::move(value); }
    /// Adds a writer called when the summary is built, for values known only at the end.
    void AddWriter(std::function<void(nlohmann::json&)> writer) {
        writers.push_back(std::move(writer));
    }
    /// The keys set so far plus whatever the writers add.
    nlohmann::json Build() const {
        nlohmann::json result = values;
        for (const auto& writer : writers)
            writer(result);
        return result;
    }

private:
    nlohmann::json values = nlohmann::json::object();
    std::vector<std::function<void(nlohmann::json&)>> writers;
};
