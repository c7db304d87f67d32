#version 120
// Flat bands of the diffuse colour, a dark outline where the surface turns away
// (below Edge) and a flat highlight where the light's reflection passes Phong.
uniform float Edge;
uniform float Phong;
uniform vec3 DiffuseColor;
uniform vec3 PhongColor;
varying vec3 Normal;
varying vec3 EyePosition;
void main() {
    vec3 n = normalize(Normal);
    vec3 toEye = normalize(-EyePosition);
    vec3 toLight = normalize(vec3(4.0, 6.0, 10.0) - EyePosition);
    vec3 colour = DiffuseColor * (max(dot(n, toLight), 0.0) > 0.4 ? 1.0 : 0.5);
    if (dot(reflect(-toLight, n), toEye) > Phong) colour = PhongColor;
    if (dot(n, toEye) < Edge * 0.5) colour = vec3(0.0);
    gl_FragColor = vec4(colour, 1.0);
}
