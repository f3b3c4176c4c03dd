// What the player scripts share through the window: the library their files fill in, each under its own
// name, and the page's entry point.
interface MurvelLib {
  Ani: any;
  Css: any;
  Time: any;
  Ease: any;
  Svg: any;
  Type: any;
}

interface Window {
  murvelLib: MurvelLib;
  initMurvel: (keys?: any, loop?: any, reserved?: any, audioLevel?: any) => any;
  murvelMediaFiles?: any;
}
