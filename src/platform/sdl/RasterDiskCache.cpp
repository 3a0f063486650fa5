/*
 * Keeps finished rasters as files, so that a later request with the same key can read pixels
 * instead of drawing them. Save copies a raster and Keep takes one over; either way it is queued
 * for a worker thread, or written at once where no thread can run. Each write is followed by a
 * trim to the byte budget, oldest file first, and Load renews a file's time to mark it as used.
 * The mutex guards the queue and the flags, not the disk work. An empty folder turns loading and
 * saving off.
 */
#include "platform/sdl/RasterDiskCache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace cauldron::sdl {

namespace {

constexpr char kMagic[8] = {'C', 'R', 'A', 'S', 'T', 'E', 'R', '1'};
// 8 bytes of magic and three 4-byte numbers (width, height, format) make 20 bytes ahead of the
// pixels.
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 3 * sizeof(std::uint32_t);
// Load refuses longer sides before allocating, so a damaged header can ask for at most 4096 x 4096
// x 4 bytes, 64 MiB.
constexpr int kLongestSide = 4096;
constexpr const char* kSuffix = ".raster";
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// Both formats take 4 bytes a pixel and no palette, which is what lets the reader and writer treat
// a row as width x 4 bytes.
bool Usable(std::uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
}

void Put(std::string& out, std::uint32_t v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof(v));
}

// The caller makes sure that 4 bytes exist at the offset; memcpy spares it any alignment rule.
std::uint32_t Get(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, in.data() + at, sizeof(v));
    return v;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path folder, std::size_t budgetBytes)
    : folder_(std::move(folder)), budget_(budgetBytes) {}

RasterDiskCache::~RasterDiskCache() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss it between testing its condition and going
        // to sleep. Joining then waits until everything still queued is written.
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

std::filesystem::path RasterDiskCache::DefaultFolder() {
#ifdef __EMSCRIPTEN__
    // A page's files live in its memory until they are synced: a cache there would cost the
    // very memory it is meant to spare.
    return {};
#endif
    // Only an absolute path counts; a relative or empty value falls through to HOME, and without
    // either the cache is off.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/')
        return std::filesystem::path(xdg) / "cauldron" / "rasters";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return std::filesystem::path(home) / ".cache" / "cauldron" / "rasters";
    return {};
}

std::string RasterDiskCache::Key(const std::string& svg, int width, int height) {
    // FNV-1a over the text, then the size and what made the pixels: another rasteriser may
    // draw the same text a little differently.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    mix(svg.data(), svg.size());
    SDL_version image{};
    SDL_IMAGE_VERSION(&image);
    const int numbers[] = {width, height, image.major, image.minor, image.patch, 1};
    mix(numbers, sizeof(numbers));
    static constexpr char kHex[] = "0123456789abcdef";
    std::string key(16, '0');
    // Fills from the right, four bits a digit: a hash ending in 0x2f puts 'f' at index 15 and '2'
    // at 14. Leading zeros stay, so keys are always 16 characters.
    for (int i = 15; i >= 0; --i, h >>= 4)
        key[static_cast<std::size_t>(i)] = kHex[h & 0xfu];
    return key;
}

// Tells only that a regular file is there. Load may still reject its contents, and a raster
// waiting in the queue is not seen.
bool RasterDiskCache::Has(const std::string& key) const {
    if (folder_.empty())
        return false;
    struct stat info {};
    return ::stat((folder_ / (key + kSuffix)).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

SurfacePtr RasterDiskCache::Load(const std::string& key) const {
    if (folder_.empty())
        return nullptr;
    const std::filesystem::path path = folder_ / (key + kSuffix);
    // Read the way every outside file is, but straight into the raster: a backdrop is 8 MB,
    // and a copy of it on the way would be 8 MB more at the busiest moment of the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // O_NONBLOCK keeps the open from hanging on a named pipe; this check on the open descriptor
    // then turns away whatever is not a regular file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    // One read may deliver less than asked, so it repeats until all n bytes are in; end of file or
    // an error counts as failure.
    auto readAll = [fd](void* to, std::size_t n) {
        auto* p = static_cast<char*>(to);
        while (n > 0) {
            const ssize_t got = ::read(fd, p, n);
            if (got <= 0)
                return false;
            p += got;
            n -= static_cast<std::size_t>(got);
        }
        return true;
    };
    std::string header(kHeaderBytes, '\0');
    if (static_cast<std::uintmax_t>(info.st_size) < kHeaderBytes ||
        !readAll(header.data(), kHeaderBytes) ||
        std::memcmp(header.data(), kMagic, sizeof(kMagic)) != 0) {
        return nullptr;
    }
    const std::uint32_t w = Get(header, sizeof(kMagic));
    const std::uint32_t h = Get(header, sizeof(kMagic) + 4);
    const std::uint32_t format = Get(header, sizeof(kMagic) + 8);
    // The size must match exactly: a 2 x 3 raster needs 20 + 2 x 3 x 4 = 44 bytes. Widening w
    // first keeps the product from wrapping at 32 bits.
    if (w == 0 || h == 0 || w > kLongestSide || h > kLongestSide || !Usable(format) ||
        static_cast<std::uintmax_t>(info.st_size) != kHeaderBytes + std::uintmax_t{w} * h * 4) {
        return nullptr;
    }
    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, format));
    if (!surface)
        return nullptr;
    const std::size_t row = std::size_t{w} * 4;
    for (std::uint32_t y = 0; y < h; ++y) {
        if (!readAll(static_cast<char*>(surface->pixels) + y * surface->pitch, row))
            return nullptr;
    }
    char extra = 0;
    if (::read(fd, &extra, 1) != 0)
        return nullptr;  // grew while it was read
    // Used now: the last to go when the folder is trimmed.
    std::error_code ec;
    // A failure here is ignored: the raster is still good, its file merely keeps its older place
    // in the trimming order.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
    return surface;
}

void RasterDiskCache::Save(const std::string& key, const SDL_Surface& raster) {
    if (folder_.empty() || !Usable(raster.format->format))
        return;
    // The copy lets the caller change or free its own raster while the worker is still writing.
    Keep(key, SurfacePtr(SDL_DuplicateSurface(const_cast<SDL_Surface*>(&raster))));
}

void RasterDiskCache::Keep(const std::string& key, SurfacePtr copy) {
    if (folder_.empty() || !copy || !Usable(copy->format->format))
        return;
    {
        std::lock_guard lock(mutex_);
        // The worker starts with the first raster kept. If starting it throws, both conditions
        // still hold, so the next call tries again.
        if (!threaded_ && !worker_.joinable() && kThreads) {
            try {
                worker_ = std::thread([this] { Run(); });
                threaded_ = true;
            } catch (const std::system_error&) {
                threaded_ = false;  // no threads here: write at once, below
            }
        }
        if (threaded_) {
            queue_.emplace_back(key, std::move(copy));
            wake_.notify_one();
            return;
        }
    }
    Write(key, *copy);
    Trim();
}

void RasterDiskCache::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, because the worker removes an entry before writing it;
    // writing_ covers that gap.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void RasterDiskCache::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping waits for an empty queue, so rasters already accepted are still written.
        if (queue_.empty() && stop_)
            return;
        auto [key, surface] = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        // Unlocked during the disk work, so that Keep can go on queueing meanwhile.
        lock.unlock();
        Write(key, *surface);
        Trim();
        surface.reset();
        lock.lock();
        writing_ = false;
        idle_.notify_all();
    }
}

void RasterDiskCache::Write(const std::string& key, const SDL_Surface& raster) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec)
        return;
    std::string header;
    header.append(kMagic, sizeof(kMagic));
    Put(header, static_cast<std::uint32_t>(raster.w));
    Put(header, static_cast<std::uint32_t>(raster.h));
    Put(header, raster.format->format);
    const std::size_t row = static_cast<std::size_t>(raster.w) * 4;
    // A cache needs no flush to disk: a file cut short by a crash fails its size check.
    const std::filesystem::path path = folder_ / (key + kSuffix);
    std::filesystem::path temporary = path;
    // The process id keeps two running programs off each other's unfinished file. The name then no
    // longer ends in the raster suffix, so Trim passes it over.
    temporary += ".tmp." + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        for (int y = 0; y < raster.h && out; ++y) {
            out.write(static_cast<const char*>(raster.pixels) + y * raster.pitch,
                      static_cast<std::streamsize>(row));
        }
        if (!out) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The stream is closed by now, so its buffered bytes are in the file before it gets its final
    // name. Renaming within one folder replaces an older file in one step, and a reader never
    // meets a half-written one.
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        std::filesystem::remove(temporary, ec);
}

void RasterDiskCache::Trim() {
    struct File {
        std::filesystem::path path;
        std::uintmax_t size;
        std::filesystem::file_time_type time;
    };
    std::vector<File> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
        if (entry.path().extension() != kSuffix || !entry.is_regular_file(ec))
            continue;
        File f{entry.path(), entry.file_size(ec), entry.last_write_time(ec)};
        total += f.size;
        files.push_back(std::move(f));
    }
    if (total <= budget_)
        return;
    std::sort(files.begin(), files.end(),
              [](const File& a, const File& b) { return a.time < b.time; });
    // With a budget of 100 and files of 50, 40 and 30, oldest first, removing the 50 leaves 70 and
    // the loop stops. A file that cannot be removed stays in the total, and the next one is tried.
    for (const File& f : files) {
        if (total <= budget_)
            break;
        if (std::filesystem::remove(f.path, ec))
            total -= f.size;
    }
}

}  // namespace cauldron::sdl
