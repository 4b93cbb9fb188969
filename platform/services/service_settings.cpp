/*
 * Reads the service settings from a JSON text into a structure that already holds its defaults.
 * Load fetches the file and Parse checks the root, then ReadAll walks the sections with a
 * FieldReader for each. A reader overwrites a value only when its field is present and valid, so
 * one bad field costs one log line and leaves the rest of the settings in force.
 */
#include "platform/services/service_settings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/log.h"
#include "platform/store/design_folder.h"
#include "platform/store/json_text.h"

namespace {

using nlohmann::json;

// Marks a range without an upper end; ReadNumber compares with it to choose the wording of its
// error.
constexpr double kNoLimit = std::numeric_limits<double>::max();

// Reads the fields of one object of the settings file, each into a default-initialised value,
// and reports a field that is there but wrong with one error line naming the file and the field.
class FieldReader {
public:
    // Keeps a pointer to the object and a reference to the file name, so both must outlive the
    // reader and the readers made from it.
    FieldReader(const json* object, const std::string& fileName, std::string prefix)
        : object(object), fileName(fileName), prefix(std::move(prefix)) {}

    // A missing or wrong section still gives a reader, one with a null object whose lookups find
    // nothing, so callers need no check. The prefix grows with each level: "revenue" inside "ads"
    // reports its fields as "ads.revenue.banner".
    FieldReader Section(const char* name) const {
        const json* field = Find(name);
        if (field != nullptr && !field->is_object()) {
            Wrong(name, "an object", "its defaults are used");
            field = nullptr;
        }
        return FieldReader(field, fileName, prefix + name + ".");
    }

    // A missing field is no error and leaves out as it was; this holds for the other optional
    // readers too.
    void Text(const char* name, std::string& out) const {
        const json* field = Find(name);
        if (field == nullptr) return;
        if (field->is_string()) {
            out = field->get<std::string>();
        } else {
            Wrong(name, "a text", "using \"" + out + "\"");
        }
    }

    /// A mail address, name@host, of letters, digits and ".", "_", "%", "+", "-" only: it goes
    /// into a link as it stands.
    void MailAddress(const char* name, std::string& out) const {
        // Read into a copy first, so that a text which is no mail address never reaches out.
        std::string text = out;
        Text(name, text);
        // Unchanged means the field is missing, not a text (Text has logged that) or equal to the
        // present value; there is nothing left to check.
        if (text == out) return;
        const size_t at = text.find('@');
        const auto plain = [](std::string_view part) {
            return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
                // The cast matters because isalnum is undefined for negative values, which a plain
                // char may hold for bytes above 127.
                return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
                       std::string_view("._%+-").find(c) != std::string_view::npos;
            });
        };
        // Both sides of the first @ must be non-empty and plain. A second @ lands in the host part
        // and fails there, so "a@b@c" is refused, as is "@b".
        if (at != std::string::npos && plain(std::string_view(text).substr(0, at)) &&
            plain(std::string_view(text).substr(at + 1))) {
            out = text;
        } else {
            Wrong(name, "a mail address (name@host)", "using \"" + out + "\"");
        }
    }

    void Flag(const char* name, bool& out) const {
        const json* field = Find(name);
        if (field == nullptr) return;
        if (field->is_boolean()) {
            out = field->get<bool>();
        } else {
            Wrong(name, "true or false", out ? "using true" : "using false");
        }
    }

    // Both ends of the range are allowed.
    void Number(const char* name, double& out, double min, double max = kNoLimit) const {
        const json* field = Find(name);
        if (field != nullptr) ReadNumber(name, *field, out, min, max, fmt::format("using {}", out));
    }

    /// A number that must be there; false (after one error line ending in `consequence`) when it
    /// is missing or wrong.
    bool RequiredNumber(const char* name, double& out, double min,
                        const std::string& consequence) const {
        // Returning without a message keeps it to one error line per mistake.
        if (object == nullptr) return false;  // the enclosing object was already reported
        const json* field = Find(name);
        if (field == nullptr) {
            Wrong(name, "given", consequence);
            return false;
        }
        return ReadNumber(name, *field, out, min, kNoLimit, consequence);
    }

    void Integer(const char* name, int& out, int min, int max) const {
        const json* field = Find(name);
        if (field == nullptr) return;
        // The range is checked as long long before narrowing, so 3000000000 is refused instead of
        // wrapping into an int. A value written as 3.0 is a floating number in JSON and is refused
        // too.
        if (field->is_number_integer() && field->get<long long>() >= min &&
            field->get<long long>() <= max) {
            out = field->get<int>();
        } else {
            Wrong(name, fmt::format("a whole number from {} to {}", min, max),
                  fmt::format("using {}", out));
        }
    }

    /// The names of the entries of this object, in file order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (object == nullptr) return names;
        for (const auto& item : object->items())
            names.push_back(item.key());
        return names;
    }

private:
    // The pointer leads into the parsed document and is valid only while that lives unchanged.
    const json* Find(const char* name) const {
        if (object == nullptr) return nullptr;
        auto it = object->find(name);
        return it == object->end() ? nullptr : &*it;
    }

    bool ReadNumber(const char* name, const json& field, double& out, double min, double max,
                    const std::string& consequence) const {
        // JSON booleans do not count as numbers here, so true is refused rather than read as 1. On
        // failure out keeps its value.
        if (field.is_number() && field.get<double>() >= min && field.get<double>() <= max) {
            out = field.get<double>();
            return true;
        }
        Wrong(name,
              max == kNoLimit ? fmt::format("a number of at least {}", min)
                              : fmt::format("a number from {} to {}", min, max),
              consequence);
        return false;
    }

    // Puts the full path of the field in the line, for example "field
    // 'purchases.products.coins.price' must be given; the store cannot sell it".
    void Wrong(const char* name, const std::string& expected,
               const std::string& consequence) const {
        Log::Error("{}: field '{}{}' must be {}; {}", fileName, prefix, name, expected,
                   consequence);
    }

    const json* object;
    const std::string& fileName;
    std::string prefix;
};

/// No ad loads or plays, and no remote configuration arrives, after more than ten minutes: a
/// longer wait is a slip of the designer's.
constexpr double kLongestWaitSeconds = 600.0;
/// Revenue of one impression, in the currency of the reports.
constexpr double kLargestRevenue = 100.0;

// Fields share one flat object except the revenues, which sit in a nested section of their own.
void ReadAds(const FieldReader& in, AdSettings& ads) {
    in.Text("sdkKey", ads.sdkKey);
    in.Text("bannerAdUnit", ads.bannerAdUnit);
    in.Text("interstitialAdUnit", ads.interstitialAdUnit);
    in.Text("rewardedAdUnit", ads.rewardedAdUnit);
    in.Text("networkName", ads.networkName);
    in.Number("fillRate", ads.fillRate, 0.0, 1.0);
    in.Number("loadLatencySeconds", ads.loadLatencySeconds, 0.0, kLongestWaitSeconds);
    in.Number("interstitialSeconds", ads.interstitialSeconds, 0.0, kLongestWaitSeconds);
    in.Number("rewardedSeconds", ads.rewardedSeconds, 0.0, kLongestWaitSeconds);
    FieldReader revenue = in.Section("revenue");
    revenue.Number("banner", ads.bannerRevenue, 0.0, kLargestRevenue);
    revenue.Number("interstitial", ads.interstitialRevenue, 0.0, kLargestRevenue);
    revenue.Number("rewarded", ads.rewardedRevenue, 0.0, kLargestRevenue);
}

void ReadPurchases(const FieldReader& in, PurchaseSettings& purchases) {
    in.Flag("available", purchases.available);
    in.Text("currencyCode", purchases.currencyCode);
    in.Text("currencySymbol", purchases.currencySymbol);
    FieldReader products = in.Section("products");
    for (const std::string& id : products.Names()) {
        // An entry that is not an object is reported here; its reader then finds no price, and the
        // product is left out.
        FieldReader entry = products.Section(id.c_str());
        ProductSettings product;
        // Set before the title is read, so a product without a valid title goes by its id.
        product.title = id;
        entry.Text("title", product.title);
        // Only a product with a valid price enters the map; 0 is accepted, a negative or missing
        // price is not.
        if (entry.RequiredNumber("price", product.price, 0.0, "the store cannot sell it")) {
            purchases.products[id] = product;
        }
    }
}

// The sections are independent of each other: a faulty one keeps its defaults while the others are
// still read.
void ReadAll(const FieldReader& in, ServiceSettings& settings) {
    ReadAds(in.Section("ads"), settings.ads);
    ReadPurchases(in.Section("purchases"), settings.purchases);

    FieldReader analytics = in.Section("analytics");
    analytics.Text("eventsFile", settings.analytics.eventsFile);
    analytics.Text("remoteConfigFile", settings.analytics.remoteConfigFile);
    analytics.Number("remoteReadyDelaySeconds", settings.analytics.remoteReadyDelaySeconds, 0.0,
                     kLongestWaitSeconds);

    FieldReader attribution = in.Section("attribution");
    attribution.Text("apiKey", settings.attribution.apiKey);
    attribution.Text("eventsFile", settings.attribution.eventsFile);
    // Accepts the whole numbers -1, 0, 1, 2 and 3; for anything else the present value stays.
    attribution.Integer("trackingAuthorizationStatus",
                        settings.attribution.trackingAuthorizationStatus, -1, 3);

    FieldReader notifications = in.Section("notifications");
    notifications.Flag("enabled", settings.notifications.enabled);
    notifications.Flag("desktop", settings.notifications.desktop);

    in.Section("review").Flag("available", settings.review.available);

    FieldReader haptics = in.Section("haptics");
    haptics.Flag("enabled", settings.haptics.enabled);
    haptics.Flag("rumble", settings.haptics.rumble);

    in.Section("feedback").MailAddress("address", settings.feedback.address);
}

}  // namespace

std::filesystem::path ServiceSettings::DefaultFile() {
    return DesignFolder::Get() / "settings.json";
}

// A file that cannot be opened gives one error line and plain defaults, so the caller gets usable
// settings either way.
ServiceSettings ServiceSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in.is_open()) {
        Log::Error("{}: cannot be read; the default service settings are used", file.string());
        return ServiceSettings{};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string());
}

ServiceSettings ServiceSettings::Parse(const std::string& text, const std::string& fileName) {
    // Starts out with the defaults, which are also the result when the text is not a JSON object.
    ServiceSettings settings;
    std::string why = "not a JSON object";
    std::optional<json> root = ParseJsonText(text, why);
    if (!root || !root->is_object()) {
        Log::Error("{}: {}; the default service settings are used", fileName, why);
        return settings;
    }
    // The empty prefix makes top-level names appear bare in errors; root and fileName stay alive
    // here until ReadAll is done.
    ReadAll(FieldReader(&*root, fileName, ""), settings);
    return settings;
}
