/*
 * Checks one command line against a table of argument counts and hands it to a small function per
 * command, whose return value becomes the exit code. Those functions talk only through the Io
 * streams and reach stored entries through PlayerPrefs, which has to be opened first. Text treated
 * as a record goes through its RecordKind: decode, history and restore read it with RecordXml,
 * while encode checks the XML before storing it. Encrypt and decrypt turn standard input into
 * standard output without opening the store.
 */
#include "tools/save/SaveTool.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <map>

#include "platform/storage/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "tools/save/RecordKinds.h"

namespace {

using platform::PlayerPrefs;

// Holds references only, so the three streams must outlive it; RunSaveTool builds one per call and
// passes it down.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;

    // The result is always 1, so a command can print its message and end with the failure code in
    // one statement.
    int Fail(const std::string& message) const {
        err << "zentara-save: " << message << "\n";
        return 1;
    }
    // Takes the input up to its end with whitespace and line breaks kept, so a final line break
    // becomes part of what is stored or encrypted.
    std::string ReadAll() const { return std::string(std::istreambuf_iterator<char>(in), {}); }
};

// The store in the data directory; opened only by the commands that use it.
bool OpenStore(const Io& io) {
    if (auto error = PlayerPrefs::OpenDefault()) {
        io.Fail(*error);
        return false;
    }
    return true;
}

std::string Missing(const std::string& key) { return "no entry \"" + key + "\" in " + PlayerPrefs::Path(); }

// Prints the failure itself, so on null a caller only has to return 1. A ".corrupt" key passes as
// well, because RecordKindOfKey cuts that suffix.
const RecordKind* KindOrFail(const Io& io, const std::string& key) {
    const RecordKind* kind = RecordKindOfKey(key);
    if (!kind) io.Fail("\"" + key + "\" holds no record (records: system, xr, analyticssystem)");
    return kind;
}

int Keys(const Io& io) {
    for (const std::string& key : PlayerPrefs::Keys()) io.out << key << "\n";
    return 0;
}

int Get(const Io& io, const std::string& key) {
    switch (PlayerPrefs::TypeOf(key)) {
        case PlayerPrefs::EntryType::None: return io.Fail(Missing(key));
        case PlayerPrefs::EntryType::Int: io.out << PlayerPrefs::GetInt(key) << "\n"; break;
        case PlayerPrefs::EntryType::Float: io.out << PlayerPrefs::GetFloat(key) << "\n"; break;
        // Text goes out without an added line break, so redirected output holds just the stored
        // text; the two number types get one.
        case PlayerPrefs::EntryType::String: io.out << PlayerPrefs::GetString(key); break;
    }
    return 0;
}

int Put(const Io& io, const std::string& key) {
    return PlayerPrefs::SetString(key, io.ReadAll()) ? 0 : io.Fail("could not store \"" + key + "\"");
}

int Decode(const Io& io, const std::string& key) {
    const RecordKind* kind = KindOrFail(io, key);
    if (!kind) return 1;
    // A record is held as text, so the entry's type is tested before GetString reads it.
    if (PlayerPrefs::TypeOf(key) != PlayerPrefs::EntryType::String) return io.Fail(Missing(key));
    std::string why;
    const auto xml = RecordXml(*kind, PlayerPrefs::GetString(key), why);
    if (!xml) return io.Fail("\"" + key + "\" " + why);
    io.out << *xml;
    return 0;
}

int Encode(const Io& io, const std::string& key) {
    const RecordKind* kind = KindOrFail(io, key);
    if (!kind) return 1;
    const std::string xml = io.ReadAll();
    // Checked before the write, so input that does not parse leaves the stored record as it was.
    if (std::string why = kind->check(xml); !why.empty()) return io.Fail("the input is not a readable record: " + why);
    // The flag decides before the pointer is used: xr has no encrypt function and is stored as the
    // XML itself.
    const std::string stored = kind->encrypted ? kind->encrypt(xml) : xml;
    return PlayerPrefs::SetString(key, stored) ? 0 : io.Fail("could not store \"" + key + "\"");
}

// One line per earlier version: its number for restore, when it was stored, what it holds.
void ListHistory(const Io& io, const RecordKind& kind, const std::string& key) {
    const auto versions = PlayerPrefs::History(key);
    io.out << key << ": " << versions.size() << (versions.size() == 1 ? " earlier version\n" : " earlier versions\n");
    for (std::size_t i = 0; i < versions.size(); ++i) {
        const auto& version = versions[i];
        std::string why;
        const auto xml = RecordXml(kind, version.value, why);
        // A version that cannot be read still gets its line, with the reason, so the numbers stay
        // in step with the positions Restore uses: versions[0] is printed as 1. A kind without a
        // summary just says "readable".
        std::string about = xml ? (kind.summary ? kind.summary(*xml) : "readable") : "cannot be read (" + why + ")";
        io.out << "  " << i + 1 << "  "
               << (version.storedTicks > 0 ? platform::Clock::UtcText(version.storedTicks) : "time unknown") << "  "
               << about << "\n";
    }
}

int History(const Io& io, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const RecordKind* kind = KindOrFail(io, key);
        // Stops at the first key without a record; the lists of the keys before it are already
        // printed.
        if (!kind) return 1;
        ListHistory(io, *kind, key);
    }
    return 0;
}

int Restore(const Io& io, const std::string& key, const std::string& number) {
    const RecordKind* kind = KindOrFail(io, key);
    if (!kind) return 1;
    const auto versions = PlayerPrefs::History(key);
    std::size_t n = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    // The whole argument must be a number in range. With 3 versions "2" passes; "2x" stops at the
    // x, "-1" and an empty text do not parse, and "0" and "4" are out of range. The test for n < 1
    // also protects versions[n - 1] below, where an unsigned 0 would wrap round.
    if (ec != std::errc() || end != number.data() + number.size() || n < 1 || n > versions.size())
        return io.Fail("\"" + key + "\" has " + std::to_string(versions.size()) + " earlier versions; \"" + number +
                       "\" is not one of their numbers (see history " + key + ")");
    std::string why;
    // Decoded as a trial before anything is stored, so an unreadable version cannot displace the
    // current text. The XML is dropped: the version's stored text is written back in its own
    // encoding.
    if (!RecordXml(*kind, versions[n - 1].value, why))
        return io.Fail("version " + number + " of \"" + key + "\" cannot be read (" + why + ")");
    if (!PlayerPrefs::SetStringKeepingHistory(key, versions[n - 1].value)) return io.Fail("could not store \"" + key + "\"");
    io.out << "restored version " << n << " of " << key << "; the text it replaced is now version 1\n";
    return 0;
}

int Filter(const Io& io, const std::string& variant, bool encrypt) {
    // Both variants lead to encrypted kinds, so the encrypt and decrypt pointers used below are
    // set.
    const RecordKind* kind = RecordKindOfVariant(variant);
    if (!kind) return io.Fail("the variant is progress or analytics, not \"" + variant + "\"");
    const std::string input = io.ReadAll();
    if (encrypt) {
        // The input is not checked as a record here, unlike in Encode.
        io.out << kind->encrypt(input);
        return 0;
    }
    std::string why;
    auto plain = kind->decrypt(input, &why);
    if (!plain) return io.Fail("the input " + why);
    io.out << *plain;
    return 0;
}

}  // namespace

// Keep this text in step with the arity map in RunSaveTool, which decides what is accepted.
std::string SaveToolUsage() {
    return "usage: zentara-save [--data-dir DIR] [--settings FILE] [--set KEY=VALUE] COMMAND ...\n"
           "  keys               list the keys of the preferences store\n"
           "  get KEY            print the stored value as it is\n"
           "  put KEY            store standard input as the text of KEY\n"
           "  decode KEY         print the XML of a record (system, xr, analyticssystem)\n"
           "  encode KEY         read a record's XML on standard input and store it encoded\n"
           "  history [KEY]      list the earlier versions of a record (all records without KEY)\n"
           "  restore KEY N      bring back version N of history KEY (the current text joins the history)\n"
           "  encrypt VARIANT    envelope standard input (progress or analytics)\n"
           "  decrypt VARIANT    open an envelope from standard input\n";
}

int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    const Io io{in, out, err};
    // Arguments expected after the command's name: restore takes 2, so args must then hold 3
    // strings. A name absent from this map is refused as unknown.
    const std::map<std::string, std::size_t> arity{{"keys", 0},    {"get", 1},     {"put", 1},
                                                   {"decode", 1},  {"encode", 1},  {"encrypt", 1},
                                                   {"decrypt", 1}, {"history", 1}, {"restore", 2}};
    const auto command = args.empty() ? arity.end() : arity.find(args[0]);
    // Only history may leave out its argument. The comparison with end() comes first because that
    // iterator must not be dereferenced.
    const bool allHistory = command != arity.end() && command->first == "history" && args.size() == 1;
    if (command == arity.end() || (args.size() != command->second + 1 && !allHistory)) {
        if (!args.empty() && command == arity.end()) err << "zentara-save: unknown command \"" << args[0] << "\"\n";
        err << SaveToolUsage();
        return 2;
    }
    const std::string& name = command->first;
    // Dispatched before OpenStore, so these two work even where the store cannot be opened.
    if (name == "encrypt" || name == "decrypt") return Filter(io, args[1], name == "encrypt");
    if (!OpenStore(io)) return 1;
    if (name == "keys") return Keys(io);
    if (name == "get") return Get(io, args[1]);
    if (name == "put") return Put(io, args[1]);
    if (name == "history") return History(io, allHistory ? std::vector<std::string>{"system", "xr", "analyticssystem"}
                                                         : std::vector<std::string>{args[1]});
    if (name == "restore") return Restore(io, args[1], args[2]);
    if (name == "decode") return Decode(io, args[1]);
    // Encode is the one name left. A new command needs its own dispatch above, or it would run as
    // encode and write to the store.
    return Encode(io, args[1]);
}
