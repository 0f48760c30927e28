# SPDX-License-Identifier: GPL-2.0-or-later
# SPDX-FileCopyrightText: 2026 The Pelarin developers
"""What the benchmarks need of the X server, through one Xlib connection: find a top-level
window by title, see it mapped and then painted, find where its client area lies, and click.

Painted means the window holds a non-black pixel: Qt creates its windows without a background,
so the X server leaves a new window black until the first frame arrives. Looks are polled every
millisecond on the one connection, because starting a tool per look (xwininfo, import) costs
more than the start-up being measured and competes with it for the machine."""

import ctypes
import sys
import time
from ctypes import POINTER, byref, c_char_p, c_int, c_long, c_ubyte, c_uint, c_ulong, c_void_p

IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = c_ulong(-1).value


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
                ("border_width", c_int), ("depth", c_int), ("visual", c_void_p),
                ("root", c_ulong), ("class_", c_int), ("bit_gravity", c_int),
                ("win_gravity", c_int), ("backing_store", c_int), ("backing_planes", c_ulong),
                ("backing_pixel", c_ulong), ("save_under", c_int), ("colormap", c_ulong),
                ("map_installed", c_int), ("map_state", c_int), ("all_event_masks", c_long),
                ("your_event_mask", c_long), ("do_not_propagate_mask", c_long),
                ("override_redirect", c_int), ("screen", c_void_p)]


class Image(ctypes.Structure):
    # Only the leading fields; the rest of XImage is not read.
    _fields_ = [("width", c_int), ("height", c_int), ("xoffset", c_int), ("format", c_int),
                ("data", c_void_p), ("byte_order", c_int), ("bitmap_unit", c_int),
                ("bitmap_bit_order", c_int), ("bitmap_pad", c_int), ("depth", c_int),
                ("bytes_per_line", c_int)]


x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = c_void_p
x11.XOpenDisplay.argtypes = [c_char_p]
x11.XDefaultRootWindow.restype = c_ulong
x11.XDefaultRootWindow.argtypes = [c_void_p]
x11.XInternAtom.restype = c_ulong
x11.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
x11.XGetWindowProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_long, c_long, c_int, c_ulong,
                                   POINTER(c_ulong), POINTER(c_int), POINTER(c_ulong),
                                   POINTER(c_ulong), POINTER(POINTER(c_ubyte))]
x11.XGetWindowAttributes.argtypes = [c_void_p, c_ulong, POINTER(WindowAttributes)]
x11.XGetImage.restype = POINTER(Image)
x11.XGetImage.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_ulong, c_int]
x11.XDestroyImage.argtypes = [POINTER(Image)]
x11.XFree.argtypes = [c_void_p]
x11.XFlush.argtypes = [c_void_p]
x11.XSync.argtypes = [c_void_p, c_int]
x11.XTranslateCoordinates.argtypes = [c_void_p, c_ulong, c_ulong, c_int, c_int, POINTER(c_int),
                                      POINTER(c_int), POINTER(c_ulong)]
xtest = ctypes.CDLL("libXtst.so.6")
xtest.XTestFakeMotionEvent.argtypes = [c_void_p, c_int, c_int, c_int, c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [c_void_p, c_uint, c_int, c_ulong]

# The window can go or change between two requests; such errors mean "not yet", not the end.
ERROR_HANDLER = ctypes.CFUNCTYPE(c_int, c_void_p, c_void_p)(lambda display, event: 0)
x11.XSetErrorHandler(ERROR_HANDLER)


def property_bytes(display, window, name):
    kind, size, count, left = c_ulong(), c_int(), c_ulong(), c_ulong()
    data = POINTER(c_ubyte)()
    atom = x11.XInternAtom(display, name, 0)
    if x11.XGetWindowProperty(display, window, atom, 0, 1 << 16, 0, 0, byref(kind), byref(size),
                              byref(count), byref(left), byref(data)) != 0 or not data:
        return b""
    value = ctypes.string_at(data, count.value * {8: 1, 16: 2, 32: 8}.get(size.value, 0))
    x11.XFree(data)
    return value


def window_titled(display, title):
    clients = property_bytes(display, x11.XDefaultRootWindow(display), b"_NET_CLIENT_LIST")
    for offset in range(0, len(clients), 8):  # Xlib hands 32-bit items over as longs
        window = int.from_bytes(clients[offset:offset + 8], sys.byteorder)
        if property_bytes(display, window, b"_NET_WM_NAME") == title:
            return window
    return None


def viewable_size(display, window):
    attributes = WindowAttributes()
    if not x11.XGetWindowAttributes(display, window, byref(attributes)):
        return None
    if attributes.map_state != IS_VIEWABLE:
        return None
    return attributes.width, attributes.height


def drawn(display, window, size):
    image = x11.XGetImage(display, window, 0, 0, size[0], size[1], ALL_PLANES, Z_PIXMAP)
    if not image:
        return False
    pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * size[1])
    x11.XDestroyImage(image)
    return pixels.count(0) != len(pixels)


def wait_for(condition, timeout=20.0, interval=0.001):
    """Polls `condition` every `interval` seconds until it gives a true value, which it returns;
    None after `timeout`."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(interval)
    return None


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return display


def first_frame(display, title, timeout=20.0):
    """Waits for the window titled `title` to be mapped and then painted. Returns the window and
    the two moments (time.time_ns()), or None when it did not happen within `timeout`."""
    end = time.monotonic() + timeout
    window = wait_for(lambda: window_titled(display, title.encode()), timeout)
    size = window and wait_for(lambda: viewable_size(display, window), end - time.monotonic())
    if not size:
        return None
    mapped = time.time_ns()
    if not wait_for(lambda: drawn(display, window, size), end - time.monotonic()):
        return None
    return window, mapped, time.time_ns()


def client_origin(display, window):
    """Where the window's client area begins on the screen."""
    x, y, child = c_int(), c_int(), c_ulong()
    x11.XTranslateCoordinates(display, window, x11.XDefaultRootWindow(display), 0, 0, byref(x),
                              byref(y), byref(child))
    return x.value, y.value


def click(display, x, y):
    """Presses and releases the left button at (x, y) on the screen; returns once the X server
    has taken both."""
    xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
    xtest.XTestFakeButtonEvent(display, 1, 1, 0)
    xtest.XTestFakeButtonEvent(display, 1, 0, 0)
    x11.XSync(display, 0)
