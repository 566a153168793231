/*
 * Wraps SQLite's default VFS so that a test can make writes fail by setting one global. install()
 * copies the default VFS and puts its own xOpen, xDelete and xAccess in the copy; xOpen opens the
 * real file and gives SQLite a wrapper whose methods forward to it. The state is read at each
 * write, truncate and delete, so a change also reaches databases that are already open.
 */
#pragma once
#include <sqlite3.h>

#include <cstring>

// A disk for SQLite that can turn full or read-only under a running store: the real files through
// the default VFS, with every write refused while the disk is in such a state. Registered as the
// default VFS while installed.
namespace FailingDisk {
// Full and ReadOnly differ in the error code for writes and truncates, and ReadOnly also changes
// how files open and what xAccess answers. Deletes fail with the same code in both.
enum class State { Fine, Full, ReadOnly };
inline State state = State::Fine;

// SQLite sees only a sqlite3_file*, so base must stay the first member for the cast in realOf() to
// hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

inline sqlite3_vfs* realVfs = nullptr;
inline sqlite3_vfs vfs;
inline sqlite3_io_methods methods;

inline sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
inline int refused() { return state == State::Full ? SQLITE_FULL : SQLITE_READONLY; }

// Frees the real file's block that xOpen allocated, whatever the close returned; the wrapper's own
// memory belongs to SQLite.
inline int xClose(sqlite3_file* f) {
    sqlite3_file* r = realOf(f);
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    sqlite3_free(r);
    return rc;
}
inline int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return realOf(f)->pMethods->xRead(realOf(f), p, n, o); }
inline int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    if (state != State::Fine) return refused();
    return realOf(f)->pMethods->xWrite(realOf(f), p, n, o);
}
inline int xTruncate(sqlite3_file* f, sqlite3_int64 n) {
    if (state != State::Fine) return refused();
    return realOf(f)->pMethods->xTruncate(realOf(f), n);
}
inline int xSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
inline int xFileSize(sqlite3_file* f, sqlite3_int64* n) { return realOf(f)->pMethods->xFileSize(realOf(f), n); }
inline int xLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
inline int xUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
inline int xCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
inline int xFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
inline int xSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
inline int xDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
inline int xShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
    return realOf(f)->pMethods->xShmMap(realOf(f), pg, sz, extend, p);
}
inline int xShmLock(sqlite3_file* f, int off, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), off, n, flags); }
inline void xShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
inline int xShmUnmap(sqlite3_file* f, int del) { return realOf(f)->pMethods->xShmUnmap(realOf(f), del); }

inline int xOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // SQLite calls xClose after a failed open if pMethods is set. The failure path below does its
    // own cleanup, so this must stay null until the open has succeeded, or the real file would be
    // freed twice.
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    // Zeroed so that, after a failure, a non-null pMethods shows that the real VFS set it and
    // still expects a close.
    std::memset(file->real, 0, static_cast<size_t>(realVfs->szOsFile));
    // A request for READWRITE | CREATE becomes READONLY, so a missing file fails to open instead
    // of being created. The flags for the file type pass through.
    if (state == State::ReadOnly) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        sqlite3_free(file->real);
        return rc;
    }
    methods = *file->real->pMethods;
    methods.xClose = xClose, methods.xRead = xRead, methods.xWrite = xWrite, methods.xTruncate = xTruncate;
    methods.xSync = xSync, methods.xFileSize = xFileSize, methods.xLock = xLock, methods.xUnlock = xUnlock;
    methods.xCheckReservedLock = xCheckReservedLock, methods.xFileControl = xFileControl;
    methods.xSectorSize = xSectorSize, methods.xDeviceCharacteristics = xDeviceCharacteristics;
    methods.xShmMap = xShmMap, methods.xShmLock = xShmLock, methods.xShmBarrier = xShmBarrier, methods.xShmUnmap = xShmUnmap;
    // Version 2 includes the shared-memory methods that WAL needs but not xFetch and xUnfetch, so
    // SQLite won't look for memory-mapped pages here and reads through xRead.
    methods.iVersion = 2, methods.xFetch = nullptr, methods.xUnfetch = nullptr;
    file->base.pMethods = &methods;
    return SQLITE_OK;
}
inline int xDelete(sqlite3_vfs*, const char* name, int sync) {
    if (state != State::Fine) return SQLITE_IOERR_DELETE;
    return realVfs->xDelete(realVfs, name, sync);
}
inline int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int rc = realVfs->xAccess(realVfs, name, flags, out);
    // Overrides the real answer, which would still report a writable file as writable.
    if (flags == SQLITE_ACCESS_READWRITE && state == State::ReadOnly) *out = 0;
    return rc;
}

inline void install() {
    // The default is looked up only once. After a repeated install() the default would be this
    // wrapper itself, and its calls would forward to themselves without end.
    if (!realVfs) {
        realVfs = sqlite3_vfs_find(nullptr);
        vfs = *realVfs;
        vfs.iVersion = 1;
        // SQLite allocates this many bytes for each file it opens, so it must be the wrapper's
        // size; xOpen allocates the real file separately with the real size.
        vfs.szOsFile = sizeof(File);
        vfs.zName = "failing-disk";
        vfs.pAppData = nullptr;
        vfs.xOpen = xOpen, vfs.xDelete = xDelete, vfs.xAccess = xAccess;
    }
    state = State::Fine;
    sqlite3_vfs_register(&vfs, 1);
}
inline void uninstall() {
    state = State::Fine;
    sqlite3_vfs_unregister(&vfs);
    sqlite3_vfs_register(realVfs, 1);
}
}  // namespace FailingDisk
