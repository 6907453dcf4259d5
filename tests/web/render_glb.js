// Draws a GLB with three.js (its GLTFLoader and WebGLRenderer) in headless
// Chromium and writes the picture as a binary PPM.
//
//   node render_glb.js JOB.json
//
// JOB.json: {"glb": PATH, "ppm": PATH, "width": W, "height": H,
//            "camera": {"orthographic": bool, "from": [x,y,z], "at": [x,y,z],
//                       "size": horizontal field in degrees or orthographic width},
//            "shading": "silhouette" | "unlit"}
// or, for several pictures from one load of the page and the GLB, "views":
// [{"ppm": PATH, "camera": {...}}, ...] in place of "ppm" and "camera"; or,
// for several GLBs in one page, "models": [{"glb": PATH, "views": [...]}, ...]
// in place of "glb" and the views.
// The camera looks from `from` at `at` with the file's y axis up, as the
// Blender and POV-Ray cameras of the mesh tests do. "silhouette" draws every
// mesh flat white on black; "unlit" draws the vertex colours as they are
// (each mesh's material becomes a MeshBasicMaterial), on black.
//
// A small server on the loopback address serves the page, three.js and the
// GLBs; the page sends the pixels back to it. Each GLB, once drawn, gives a
// line "ZELKCHECK three meshes M vertices V[ copies C]", followed by
// " glb PATH" for a job of "models". Chromium is found on the PATH
// (chromium, chromium-browser, google-chrome), runs headless with a profile
// of its own, and with --no-sandbox only when run as root. Exits 77 when no
// Chromium or no three.js is installed, 1 on any failure.

'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { spawn, spawnSync } = require('child_process');

const job = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
// One picture, several of the same GLB, or several GLBs, from one page load:
// Chromium's start is most of a picture's time.
const models = job.models || [{ glb: job.glb, views: job.views || [{ ppm: job.ppm, camera: job.camera }] }];
const pictureCount = models.reduce((sum, model) => sum + model.views.length, 0);
const threeFolder = path.join(__dirname, 'node_modules', 'three');
if (!fs.existsSync(path.join(threeFolder, 'build', 'three.module.js'))) {
  console.log('three is not installed: run npm ci in ' + __dirname);
  process.exit(77);
}

function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', 'command -v "$0"', name], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}
const chromium = findChromium();
if (!chromium) {
  console.log('chromium is not installed');
  process.exit(77);
}

const page = `<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>body { margin: 0; background: #000; }</style>
<script type="importmap">{"imports": {"three": "/three/build/three.module.js",
  "three/addons/": "/three/examples/jsm/"}}</script></head>
<body><script type="module">
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { MeshoptDecoder } from 'three/addons/libs/meshopt_decoder.module.js';
const job = ${JSON.stringify({ width: job.width, height: job.height, shading: job.shading,
                               cameras: models.map((m) => m.views.map((v) => v.camera)) })};
const aspect = job.width / job.height;
async function draw() {
  const renderer = new THREE.WebGLRenderer({ antialias: false, preserveDrawingBuffer: true });
  renderer.setPixelRatio(1);
  renderer.setSize(job.width, job.height);
  renderer.outputColorSpace = THREE.SRGBColorSpace;
  document.body.appendChild(renderer.domElement);
  for (let model = 0; model < job.cameras.length; ++model) await drawModel(renderer, model);
}
async function drawModel(renderer, model) {
  const response = await fetch('/model.glb?model=' + model);
  const bytes = await response.arrayBuffer();
  // Compressed geometry (EXT_meshopt_compression) is decoded by meshopt's
  // decoder; copies (EXT_mesh_gpu_instancing) become instanced meshes.
  const gltf = await new GLTFLoader().setMeshoptDecoder(MeshoptDecoder).parseAsync(bytes, '/');
  const scene = new THREE.Scene();
  scene.background = new THREE.Color(0, 0, 0);
  scene.add(gltf.scene);
  let meshes = 0, vertices = 0, copies = 0;
  gltf.scene.traverse((object) => {
    if (!object.isMesh) return;
    if (object.isInstancedMesh) copies += object.count;
    meshes += 1;
    vertices += object.geometry.attributes.position.count;
    object.material = job.shading === 'unlit'
        ? new THREE.MeshBasicMaterial({ vertexColors: !!object.geometry.attributes.color, side: THREE.DoubleSide })
        : new THREE.MeshBasicMaterial({ color: 0xffffff, side: THREE.DoubleSide });
  });
  for (let view = 0; view < job.cameras[model].length; ++view) {
    const c = job.cameras[model][view];
    const from = new THREE.Vector3(...c.from), at = new THREE.Vector3(...c.at);
    const distance = from.distanceTo(at);
    let camera;
    if (c.orthographic) {
      camera = new THREE.OrthographicCamera(-c.size / 2, c.size / 2, c.size / aspect / 2, -c.size / aspect / 2,
                                            Math.max(distance * 1e-4, 1e-6), distance * 100);
    } else {
      // three.js takes the vertical field.
      const vertical = 2 * Math.atan(Math.tan(c.size * Math.PI / 360) / aspect) * 180 / Math.PI;
      camera = new THREE.PerspectiveCamera(vertical, aspect, Math.max(distance * 1e-4, 1e-6), distance * 100);
    }
    camera.position.copy(from);
    camera.up.set(0, 1, 0);
    camera.lookAt(at);
    renderer.render(scene, camera);
    const gl = renderer.getContext();
    const pixels = new Uint8Array(job.width * job.height * 4);
    gl.readPixels(0, 0, job.width, job.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    await fetch('/pixels?model=' + model + '&view=' + view + '&meshes=' + meshes + '&vertices=' + vertices +
                '&copies=' + copies, { method: 'POST', body: pixels });
  }
}
draw().catch((error) => fetch('/failed', { method: 'POST', body: String(error && error.stack || error) }));
</script></body></html>`;

const types = { '.js': 'text/javascript', '.html': 'text/html' };
let chromiumProcess = null;
let finished = false;
let picturesWritten = 0;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zelk-chromium-'));

function removeProfile() {
  // Chromium's helpers may still be closing their files: try a few times,
  // and never fail the picture over a leftover folder.
  for (let attempt = 0; attempt < 10; ++attempt) {
    try {
      fs.rmSync(profile, { recursive: true, force: true });
      return;
    } catch (error) {
      spawnSync('sleep', ['0.2']);
    }
  }
}

function finish(status, message) {
  if (finished) return;
  finished = true;
  if (message) console.log(message);
  server.close();
  const done = () => {
    removeProfile();
    process.exit(status);
  };
  if (chromiumProcess && chromiumProcess.exitCode === null && chromiumProcess.signalCode === null) {
    chromiumProcess.removeAllListeners('exit');
    chromiumProcess.on('exit', () => setTimeout(done, 100));
    // Chromium runs in a process group of its own: its helpers end with it.
    try {
      process.kill(-chromiumProcess.pid, 'SIGKILL');
    } catch (error) {
      chromiumProcess.kill('SIGKILL');
    }
  } else {
    done();
  }
}

function readBody(request, done) {
  const parts = [];
  request.on('data', (part) => parts.push(part));
  request.on('end', () => done(Buffer.concat(parts)));
}

const server = http.createServer((request, response) => {
  const url = new URL(request.url, 'http://127.0.0.1');
  if (url.pathname === '/page.html') {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end(page);
  } else if (url.pathname === '/model.glb') {
    const model = models[Number(url.searchParams.get('model'))];
    if (!model) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': 'model/gltf-binary' });
    response.end(fs.readFileSync(model.glb));
  } else if (url.pathname.startsWith('/three/')) {
    const file = path.join(threeFolder, path.normalize(url.pathname.slice('/three/'.length)));
    if (!file.startsWith(threeFolder + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  } else if (url.pathname === '/pixels' && request.method === 'POST') {
    readBody(request, (body) => {
      response.end();
      const { width, height } = job;
      const model = models[Number(url.searchParams.get('model'))];
      const view = model && model.views[Number(url.searchParams.get('view'))];
      if (!view) return finish(1, 'the page sent a picture of no view');
      if (body.length !== width * height * 4) return finish(1, 'the page sent ' + body.length + ' bytes');
      // WebGL's rows start at the bottom; PPM's at the top.
      const ppm = Buffer.alloc(width * height * 3);
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          const from = ((height - 1 - y) * width + x) * 4, to = (y * width + x) * 3;
          ppm[to] = body[from];
          ppm[to + 1] = body[from + 1];
          ppm[to + 2] = body[from + 2];
        }
      }
      fs.writeFileSync(view.ppm, Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), ppm]));
      ++picturesWritten;
      if (view === model.views[model.views.length - 1]) {
        console.log(`ZELKCHECK three meshes ${url.searchParams.get('meshes')} vertices ${url.searchParams.get('vertices')}` +
                    (url.searchParams.get('copies') !== '0' ? ` copies ${url.searchParams.get('copies')}` : '') +
                    (job.models ? ` glb ${model.glb}` : ''));
      }
      if (picturesWritten === pictureCount) finish(0);
    });
  } else if (url.pathname === '/failed' && request.method === 'POST') {
    readBody(request, (body) => {
      response.end();
      finish(1, 'three.js failed: ' + body.toString());
    });
  } else {
    response.writeHead(404);
    response.end();
  }
});

server.listen(0, '127.0.0.1', () => {
  const port = server.address().port;
  const flags = ['--headless', '--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                 '--disable-quic', '--no-first-run', '--disable-background-networking',
                 '--disable-component-update', '--disable-sync', '--disable-extensions',
                 '--user-data-dir=' + profile, `--window-size=${job.width},${job.height}`];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  flags.push(`http://127.0.0.1:${port}/page.html`);
  chromiumProcess = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let errors = '';
  chromiumProcess.stderr.on('data', (part) => { errors = (errors + part).slice(-4000); });
  chromiumProcess.on('exit', (code) => finish(1, 'chromium ended (' + code + ') before the picture came: ' + errors));
});
// Bounded: a page that never answers fails the run.
setTimeout(() => finish(1, 'no picture within 120 seconds'), 120000).unref();
