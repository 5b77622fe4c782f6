#pragma once

#include <string>
#include <string_view>

namespace engine {

// Platform services of the desktop host: where the player's data lives, which device this is,
// and whether the game runs inside the development host ("editor"). The launcher sets the
// overrides before the game starts; everything runs on the main thread.
class Application {
public:
    // The folder that keeps the player's data between runs, without a trailing slash. It is
    // created the first time it is asked for (missing folders 0700, existing ones untouched).
    // Empty when no folder can be found; then nothing may be written.
    static const std::string& PersistentDataPath();
    // The launcher's --data-dir. An empty path goes back to the default folder.
    static void SetPersistentDataPath(std::string path);
    // $XDG_DATA_HOME/lanechase when that variable holds an absolute path, else
    // ~/.local/share/lanechase (the home folder from $HOME, else the password database);
    // empty when there is no home folder. Reads the environment only; creates nothing.
    static std::string DefaultPersistentDataPath();

    // A stable identifier of this device for this game. It is not a secret: it keys the save
    // file's scrambling, and the scrambled bytes over the record's known JSON opening give it
    // back to anyone holding the file; analytics events carry it as well. What it protects is
    // the raw machine identifier, which stays on the machine because this is only a keyed hash
    // of it (DeriveDeviceIdentifier). Resolved once (see ResolveDeviceUniqueIdentifier) with
    // the host's machine id file and the data folder.
    static const std::string& DeviceUniqueIdentifier();
    // Fixes the identifier instead of resolving it (tests, and hosts that know better).
    static void SetDeviceUniqueIdentifier(std::string identifier);
    // The identifier derived from the machine id in machineIdFile when that holds one; else
    // the one generated earlier and kept in dataFolder as "device-id"; else a new one,
    // generated and kept there. Empty when nothing can be read or kept, so that a folder that
    // cannot hold the id does not hand out a different one every run.
    static std::string ResolveDeviceUniqueIdentifier(const std::string& machineIdFile,
                                                     const std::string& dataFolder);
    // The machine id itself must not leave the machine (a scrambled save of known layout
    // would give the key away), so the game uses a keyed hash of it: the first 16 bytes of
    // HMAC-SHA-256 with the machine id as key, as 32 lowercase hex digits. Changing this
    // makes every existing save unreadable.
    static std::string DeriveDeviceIdentifier(std::string_view machineId);

    // Editor mode keeps the save as plain JSON (the launcher's --editor).
    static bool IsEditor();
    static void SetEditor(bool editor);

    // Back to a fresh process: default folder, identifier not resolved, not the editor.
    static void Reset();

private:
    Application() = delete;
};

}  // namespace engine
