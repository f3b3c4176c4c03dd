/*
 * Returns JavaScript as constant text for a standalone SVG, and prepares text that is to stand
 * inside a quoted script argument. The scripts share no state: each works on its arguments and on
 * the document it runs in. The lightbox text defines two functions, of which mvlShowLightbox calls
 * mvlHighestZindex to decide where its overlay goes.
 */
#include "engine/export/svg_scripts.h"

#include "engine/export/html_objects.h"

// The element must already have a class attribute with another class in front, because removal
// looks for the name with a leading blank: "a" becomes "a b" and then "a" again. The test is a
// substring search, so one class name must not be contained in another.
QString SvgToggleScript() {
  return QStringLiteral(
      "function mvlToggleClass(e,t){var l=document.getElementById(e),s=l.getAttribute(\"class\");s=s.indexOf(t)>-1?"
      "s.replace(\" \"+t,\"\"):s+\" \"+t,l.setAttribute(\"class\",s)}");
}

// Comparing the first four letters covers both http and https. An element needs both classes to be
// hidden, in either order.
QString SvgOfflineScript() {
  return QStringLiteral(
      "function initsvg(){if(document.location.href.substr(0,4).toLowerCase()!=\"http\"){const "
      "c=document.getElementsByClassName(\"mvlitem mvlhideoffline\");for(let "
      "i=0;i<c.length;i++){c[i].style.display=\"none\";}}}");
}

// Reading a parent page of another origin throws, and the catch then falls back to the document
// itself. The inner u() leaves 40 pixels on each side and fits the frame: in a 1080 x 680 window
// with 16 : 9, the free 1000 x 600 gives a frame of 1000 x 562.5 at top 58.75. It runs again on
// each resize until a click removes the overlay and the listener.
QString SvgLightboxScript() {
  // The overlay goes into the page that holds the document when that page can be reached and has no
  // layer above 9999 of its own; otherwise into a foreignObject over the document itself. Browsers that
  // cannot show either get a new window.
  return QStringLiteral(
      "function mvlHighestZindex(t,e){var z=0;function f(r){var d=r.querySelectorAll(\"div\");for(var "
      "i=0;i<d.length;i++){var v=parseInt(t.getComputedStyle(d[i]).zIndex,10);if(!isNaN(v)&&v>z)z=v}var "
      "a=r.querySelectorAll(\"*\");for(var j=0;j<a.length;j++)if(a[j].shadowRoot)f(a[j].shadowRoot)}f(e);return z}"
      "function mvlShowLightbox(t,e,i,n){var w=null,d=null,o=null,s=document.documentElement,"
      "x=\"http://www.w3.org/1999/xhtml\";try{if(window.parent&&window.parent!==window&&"
      "mvlHighestZindex(window.parent,window.parent.document)<=9999){w=window.parent;d=w.document}}catch(r){w=null;"
      "d=null}var b=d?d.body:null;if(!d&&navigator.userAgent.indexOf(\"Trident/\")<0){w=window;d=document;"
      "o=document.createElementNS(\"http://www.w3.org/2000/svg\",\"foreignObject\");o.setAttribute(\"x\",\"0\");"
      "o.setAttribute(\"y\",\"0\");o.setAttribute(\"width\",s.getAttribute(\"width\"));o.setAttribute(\"height\","
      "s.getAttribute(\"height\")||\"100%\");b=document.createElementNS(x,\"body\");b.setAttribute(\"style\","
      "\"margin:0\");o.appendChild(b);s.appendChild(o)}if(!d||!b||navigator.userAgent.indexOf(\"Trident/\")>-1){"
      "if(o)s.removeChild(o);window.open(t);return}function c(g){return d.createElementNS(x,g)}var "
      "l=c(\"div\");l.id=\"mvllightbox\";l.setAttribute(\"style\",\"position:fixed;left:0;top:0;width:100%;"
      "height:100%;z-index:99997;background:rgba(0,0,0,0.7)\");var k=c(\"div\");k.textContent=\"\\u2715\";"
      "k.setAttribute(\"style\",\"position:absolute;top:6px;right:6px;width:30px;height:30px;line-height:30px;"
      "text-align:center;color:#FFFFFF;font:36px Arial,sans-serif;cursor:pointer\");l.appendChild(k);var "
      "y=c(\"div\");y.id=\"mvllightboxbody\";y.setAttribute(\"style\",\"position:absolute\");var "
      "f=c(\"iframe\");f.id=\"mvllightboxiframe\";f.setAttribute(\"src\",t);f.setAttribute(\"role\","
      "\"application\");f.setAttribute(\"allow\",\"autoplay; fullscreen\");f.setAttribute(\"allowfullscreen\","
      "\"true\");f.setAttribute(\"style\",\"width:100%;height:100%;border:0\");if(n)f.setAttribute(\"title\",n);"
      "y.appendChild(f);l.appendChild(y);var p=null;if(n){p=c(\"p\");p.id=\"mvllightboxtitle\";p.textContent=n;"
      "p.setAttribute(\"style\",\"position:absolute;left:0;width:100%;margin:8px 0 0 0;text-align:center;"
      "color:#FFFFFF;font:16px Arial,sans-serif\");l.appendChild(p)}function u(){var "
      "a=o?parseFloat(s.getAttribute(\"width\")):w.innerWidth,h=o?parseFloat(s.getAttribute(\"height\")):"
      "w.innerHeight;if(!(a>0))a=w.innerWidth;if(!(h>0))h=w.innerHeight;a-=80;h-=80;var m=40,q=40,bw=a,bh=h;"
      "if(i>0&&e>0&&a>0&&h>0){if(a/h>e/i){bw=h*e/i;m+=(a-bw)/2}else{bh=a*i/e;q+=(h-bh)/2}}y.style.left=m+\"px\";"
      "y.style.top=q+\"px\";y.style.width=Math.max(bw,0)+\"px\";y.style.height=Math.max(bh,0)+\"px\";"
      "if(p)p.style.top=q+bh+\"px\"}function v(){w.removeEventListener(\"resize\",u);if(o)s.removeChild(o);else "
      "if(l.parentNode)l.parentNode.removeChild(l)}l.addEventListener(\"click\",v);w.addEventListener(\"resize\","
      "u);b.appendChild(l);u()}");
}

// The page's script-string escape, and "<" too: an SVG script must never hold "</" or "<!".
QString SvgScriptString(const QString& AText) {
  // "<" must be replaced last: done earlier, the backslash of its escape would itself be escaped,
  // and the script would show \x3C as text.
  return ScriptStringText(AText).replace(QLatin1Char('<'), QLatin1String("\\x3C"));
}
