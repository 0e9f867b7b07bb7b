// The pixel ratio SDL gives the canvas' backing store. A phone reports two or three device
// pixels per CSS pixel, but pictures drawn for a design size gain nothing once they are shown
// at their own density: past that, each extra pixel is only fill work, which a phone's GPU
// pays for in heat and a software rasteriser in dropped frames. When the window has told us
// its content's density (Module.engineContentDensity), the ratio stops where the content is
// shown 1:1, never below one pixel per CSS pixel and never above the device's.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var device = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var density = Module['engineContentDensity'];
    var canvas = Module['canvas'];
    if (!density || !canvas) return device;
    var box = canvas.getBoundingClientRect();
    var fit = Math.min(box.width / density.width, box.height / density.height);
    if (!(fit > 0)) return device;
    // A hair over, so that SDL's rounding down of CSS size times ratio lands on the pixel.
    var wanted = (density.pixelsPerUnit / fit) * (1 + 1e-6);
    return Math.min(device, Math.max(1.0, wanted));
  },
});
