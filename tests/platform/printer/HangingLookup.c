/*
 * Replaces getaddrinfo when loaded ahead of the C library. A host name ending in hangingDomain
 * blocks the calling thread forever, and any other call goes to the next getaddrinfo found with
 * dlsym(RTLD_NEXT), which needs _GNU_SOURCE.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>

// Host names under this domain are never answered for.
static const char hangingDomain[] = ".lookup-hangs.test";

static int underHangingDomain(const char* name) {
    const size_t length = name != NULL ? strlen(name) : 0;
    const size_t domain = sizeof(hangingDomain) - 1;
    // The name must be longer than the suffix, so "x.lookup-hangs.test" matches while
    // ".lookup-hangs.test" alone and NULL do not.
    return length > domain && strcmp(name + length - domain, hangingDomain) == 0;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                struct addrinfo** result) {
    if (underHangingDomain(node)) {
        for (;;) {
            // pause returns after each handled signal, so the loop keeps the call from ever
            // returning.
            pause();
        }
    }
    int (*next)(const char*, const char*, const struct addrinfo*, struct addrinfo**) =
        (int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**))dlsym(
            RTLD_NEXT, "getaddrinfo");
    return next(node, service, hints, result);
}
