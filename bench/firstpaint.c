/* Starts a program and prints, once something has been drawn where its window titled TITLE is
 * mapped, "PID SECONDS": the program's process id and the seconds from the start to that first
 * drawing. The X server names no drawer: another window of the program drawn over that place
 * first (the timer's weather window, before the timer moves beside it) counts as well.
 * The program is left running. Used by scripts/idle-cost.sh; it needs the X DAMAGE extension.
 *
 *   firstpaint TITLE TIMEOUT_SECONDS program [args...]
 *
 * Waits on X events rather than polling, so the measuring costs the measured program nothing.
 * The first paint counts, not the map: a mapped window shows nothing until the program has
 * drawn it.
 */
#define _GNU_SOURCE
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

/* The window's title as UTF-8 (_NET_WM_NAME), or its WM_NAME; NULL when it has none. */
static char *titleOf(Display *dpy, Window w)
{
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data && count > 0)
        return (char *)data;
    if (data)
        XFree(data);
    char *name = NULL;
    if (XFetchName(dpy, w, &name) && name)
        return name;
    return NULL;
}

static int ignoreErrors(Display *dpy, XErrorEvent *event)
{
    (void)dpy;
    (void)event;
    return 0; /* a window may vanish between its event and our question about it */
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s TITLE TIMEOUT_SECONDS program [args...]\n", argv[0]);
        return 2;
    }
    const char *title = argv[1];
    const double timeout = atof(argv[2]);
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "firstpaint: no X display\n");
        return 2;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        fprintf(stderr, "firstpaint: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XDamageCreate(dpy, root, XDamageReportRawRectangles);
    XSync(dpy, False);

    const double start = now();
    pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        close(ConnectionNumber(dpy));
        /* Our answer goes to stdout alone: a reader waiting for its end must not wait for the
         * program too. */
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[3], argv + 3);
        _exit(127);
    }

    Window target = 0;
    int tx = 0, ty = 0, tw = 0, th = 0;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type == MapNotify && !target) {
                char *name = titleOf(dpy, event.xmap.window);
                if (name && strstr(name, title)) {
                    XWindowAttributes attributes;
                    if (XGetWindowAttributes(dpy, event.xmap.window, &attributes)) {
                        target = event.xmap.window;
                        tx = attributes.x;
                        ty = attributes.y;
                        tw = attributes.width;
                        th = attributes.height;
                    }
                }
                if (name)
                    XFree(name);
            } else if (event.type == damageEvent + XDamageNotify && target) {
                const XDamageNotifyEvent *damage = (const XDamageNotifyEvent *)&event;
                const XRectangle *a = &damage->area;
                if (a->x < tx + tw && a->x + a->width > tx && a->y < ty + th &&
                    a->y + a->height > ty) {
                    printf("%d %.4f\n", (int)pid, now() - start);
                    return 0;
                }
            }
        }
        const double left = timeout - (now() - start);
        if (left <= 0) {
            fprintf(stderr, "firstpaint: no window titled '%s' drawn within %.0f s\n", title,
                    timeout);
            kill(pid, SIGTERM);
            return 1;
        }
        poll(&fd, 1, (int)(left * 1000) + 1);
    }
}
