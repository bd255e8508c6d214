// A SQLite file system wrapped around the default one, and the default while alive. It counts the
// syncs that reach the disk, and it can play a medium that file permissions cannot give a test that
// runs as root: a read-only one (a store opens for reading only and no file can be created beside it),
// a full disk (no file grows, the shared-memory file included; writes inside a file's size still pass,
// as on a tmpfs), and one whose files cannot be read. The medium can change while stores are open.
// One shim at a time.
#pragma once

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

namespace engine::testing {

class SqliteVfsShim {
public:
    enum class Medium { Writable, ReadOnly, Full, Unreadable };

    explicit SqliteVfsShim(Medium medium = Medium::Writable) {
        State& s = state();
        s.real = sqlite3_vfs_find(nullptr);
        s.readOnly = medium == Medium::ReadOnly;
        s.medium = medium;
        s.syncs = 0;
        s.vfs = *s.real;
        s.vfs.zName = "tetherblade-shim";
        s.vfs.pNext = nullptr;
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.real->szOsFile;
        s.vfs.xOpen = &Open;
        s.vfs.xDelete = &Delete;
        s.vfs.xAccess = &Access;
        sqlite3_vfs_register(&s.vfs, 1);
    }
    ~SqliteVfsShim() {
        sqlite3_vfs_unregister(&state().vfs);
        sqlite3_vfs_register(state().real, 1);
    }
    SqliteVfsShim(const SqliteVfsShim&) = delete;
    SqliteVfsShim& operator=(const SqliteVfsShim&) = delete;

    // Syncs of any file since the shim was made.
    int syncs() const { return state().syncs; }
    // From now on files behave as on this medium (a read-only medium only binds files opened later).
    void SetMedium(Medium medium) {
        state().medium = medium;
        state().readOnly = medium == Medium::ReadOnly;
    }

private:
    struct State {
        sqlite3_vfs vfs{};
        sqlite3_vfs* real = nullptr;
        sqlite3_io_methods methods{};
        bool readOnly = false;
        Medium medium = Medium::Writable;
        int syncs = 0;
    };
    // Our file, with the real one right behind it.
    struct File {
        // Must stay the first member: SQLite passes a sqlite3_file*, and the casts to File* rely
        // on both having the same address.
        sqlite3_file base;
        const char* name; // valid until closed (SQLite keeps it)
    };

    static State& state() {
        static State s;
        return s;
    }
    static sqlite3_file* Real(sqlite3_file* f) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
    }
    static bool Exists(const char* name) {
        struct stat st;
        return name && stat(name, &st) == 0;
    }
    static bool Full() { return state().medium == Medium::Full; }
    static sqlite3_int64 SizeOf(sqlite3_file* f) {
        sqlite3_int64 size = 0;
        return Real(f)->pMethods->xFileSize(Real(f), &size) == SQLITE_OK ? size : 0;
    }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        State& s = state();
        File* ours = reinterpret_cast<File*>(file);
        ours->base.pMethods = nullptr;
        ours->name = name;
        const int kept = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
        if (s.readOnly && name && (flags & kept)) {
            if (!Exists(name)) return SQLITE_CANTOPEN;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        int rc = s.real->xOpen(s.real, name, Real(file), flags, outFlags);
        if (rc != SQLITE_OK || !Real(file)->pMethods) return rc;
        s.methods = *Real(file)->pMethods;
        s.methods.xClose = &Close;
        s.methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            if (state().medium == Medium::Unreadable) return SQLITE_IOERR_READ;
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        s.methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            if (Full() && o + n > SizeOf(f)) return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        s.methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            if (Full() && n > SizeOf(f)) return SQLITE_FULL;
            return Real(f)->pMethods->xTruncate(Real(f), n);
        };
        s.methods.xSync = [](sqlite3_file* f, int flags) {
            ++state().syncs;
            return Real(f)->pMethods->xSync(Real(f), flags);
        };
        s.methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Real(f)->pMethods->xFileSize(Real(f), n);
        };
        s.methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        s.methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        s.methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        s.methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        s.methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        s.methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        s.methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** p) {
            // The shared-memory file cannot be made on a read-only medium.
            const std::string shm = std::string(reinterpret_cast<File*>(f)->name) + "-shm";
            if (state().readOnly && !Exists(shm.c_str())) return SQLITE_READONLY_CANTINIT;
            struct stat st;
            if (Full() && extend && (stat(shm.c_str(), &st) != 0 || st.st_size < (region + 1) * size))
                return SQLITE_IOERR_SHMSIZE;
            return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
        };
        s.methods.xShmLock = [](sqlite3_file* f, int o, int n, int flags) {
            return Real(f)->pMethods->xShmLock(Real(f), o, n, flags);
        };
        s.methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        s.methods.xShmUnmap = [](sqlite3_file* f, int d) { return Real(f)->pMethods->xShmUnmap(Real(f), d); };
        s.methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
            return Real(f)->pMethods->xFetch(Real(f), o, n, p);
        };
        s.methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
            return Real(f)->pMethods->xUnfetch(Real(f), o, p);
        };
        ours->base.pMethods = &s.methods;
        return SQLITE_OK;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Delete(sqlite3_vfs*, const char* name, int syncDir) {
        State& s = state();
        if (s.readOnly) return SQLITE_IOERR_DELETE;
        return s.real->xDelete(s.real, name, syncDir);
    }
    static int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
        State& s = state();
        int rc = s.real->xAccess(s.real, name, flags, result);
        if (rc == SQLITE_OK && s.readOnly && flags == SQLITE_ACCESS_READWRITE) *result = 0;
        return rc;
    }
};

} // namespace engine::testing
