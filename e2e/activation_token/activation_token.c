/* Asks the compositor for an activation token, as a launcher does, and prints it. */
#include <stdio.h>
#include <string.h>
#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

/* Set by global only when the compositor advertises the activation interface; still NULL after the
   roundtrip, main exits with 2. */
static struct xdg_activation_v1 *activation;
/* Filled by done; an empty first byte means no token has arrived yet. */
static char token[512];

static void global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version) {
    (void)data;
    (void)version;
    /* Bound at version 1 whatever version the compositor offers. */
    if (strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1);
}

static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registry_listener = {global, global_remove};

static void done(void *data, struct xdg_activation_token_v1 *provider, const char *text) {
    (void)data;
    (void)provider;
    /* Truncates a token longer than 511 bytes, always NUL-terminated. */
    snprintf(token, sizeof token, "%s", text);
}

static const struct xdg_activation_token_v1_listener token_listener = {done};

int main(void) {
    struct wl_display *display = wl_display_connect(NULL);
    if (!display)
        return 1;
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, NULL);
    /* One roundtrip delivers the initial globals, so activation is settled when it returns. */
    wl_display_roundtrip(display);
    if (!activation)
        return 2;
    struct xdg_activation_token_v1 *provider = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(provider, &token_listener, NULL);
    xdg_activation_token_v1_commit(provider);
    /* Dispatches until done fills the token or the connection fails; on failure the token stays
       empty and main returns 3. */
    while (!token[0] && wl_display_dispatch(display) != -1) {
    }
    if (!token[0])
        return 3;
    puts(token);
    wl_display_disconnect(display);
    return 0;
}
