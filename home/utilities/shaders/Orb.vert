#version 120
// Glowing orbs: a diffuse term from a light over the viewer, and the rim of the shape.
varying float Diffuse;
varying float Rim;
void main() {
    vec3 eyePosition = vec3(gl_ModelViewMatrix * gl_Vertex);
    vec3 normal = normalize(gl_NormalMatrix * gl_Normal);
    vec3 toLight = normalize(vec3(0.0, 4.0, 8.0) - eyePosition);
    Diffuse = max(dot(toLight, normal), 0.0);
    Rim = 1.0 - abs(dot(normal, normalize(-eyePosition)));
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
}
